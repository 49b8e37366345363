// The accounting engine: entry group, double entries per document, the three destinations and the person accounts.
#include "framework/finance/Contabilizacao.h"

#include "framework/core/Encoding.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

namespace
{

// clang-format off
// The financial module's accounting entries: one side each (a debit or a credit account), the
// entries of one document sharing FPRCHAVEGRUPO (the key of its first side).
TnTableDeclarer declFprLctoCtb([] {
    // Entry keys are unique within an office only, so links and management rows must carry
    // CODIGOESCRIT too. The lengths of COMPLHISTCTB and AGRUPAMENTO match the cuts to 250 and 30
    // characters in TnDestinoContabPrevia::Gravar; change them together.
    return TnTableDef(L("FPRLCTOCTB"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("FPRCHAVELCTOCTB"), true)
        .Integer(L("FPRCHAVEGRUPO"))
        .Date(L("DATALCTOCTB"), true)
        .BigInt(L("CONTACTBDEB"))
        .BigInt(L("CONTACTBCRED"))
        .Numeric(L("VALORLCTOCTB"), 18, 2, true)
        .SmallInt(L("CODIGOHISTCTB"))
        .String(L("COMPLHISTCTB"), 250)
        .SmallInt(L("CODIGOEMPRESA"))
        .SmallInt(L("CODIGOESTAB"))
        .String(L("CODIGOORIGLCTOCTB"), 5)
        .SmallInt(L("ORIGEMLCTOCTB"))
        .SmallInt(L("STATUSLCTOCTB"))
        .String(L("INSCRFEDERAL"), 18)
        .String(L("AGRUPAMENTO"), 30)
        .SmallInt(L("TIPOLCTOCTB"))
        .SmallInt(L("LADOPESSOA"))
        .Key({L("CODIGOESCRIT"), L("FPRCHAVELCTOCTB")})
        .Index(L("IXFPRLCTOCTBDATA"), {L("CODIGOESCRIT"), L("DATALCTOCTB")});
});

// The management split of an accounting entry per cost centre (NATURLCTOCTB 1 debit, -1 credit).
TnTableDeclarer declFprLctoGer([] {
    // SEQ lets one entry name the same cost centre more than once: two shares for centre 7 are
    // stored as 7/1 and 7/2.
    return TnTableDef(L("FPRLCTOGER"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("FPRCHAVELCTOCTB"), true)
        .BigInt(L("CODIGOCENTROCUSTO"), true)
        .SmallInt(L("SEQ"), true)
        .SmallInt(L("NATURLCTOCTB"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"))
        .Numeric(L("VALORLCTOGER"), 18, 2, true)
        .Key({L("CODIGOESCRIT"), L("FPRCHAVELCTOCTB"), L("CODIGOCENTROCUSTO"), L("SEQ")});
});

// The accounting account a person was given in a company's specific chart (TIPO 'C' client, 'F' supplier).
TnTableDeclarer declPessoaContaCtb([] {
    // With TIPO in the key a person can hold one client account and one supplier account in the
    // same company, but not two of the same type.
    return TnTableDef(L("PESSOACONTACTB"))
        .SmallInt(L("CODIGOEMPRESA"), true)
        .Integer(L("CODIGOPESSOA"), true)
        .Char(L("TIPO"), 1, true)
        .BigInt(L("CONTACTB"), true)
        .Key({L("CODIGOEMPRESA"), L("CODIGOPESSOA"), L("TIPO")});
});
// clang-format on

QVariant ContaOuNulo(qint64 conta)
{
    // Account 0 stands for no account and is stored as null, which leaves the unused side of a row
    // empty.
    return conta ? QVariant(conta) : QVariant();
}

QString ValorTexto(const Decimal &v)
{
    // The export file takes a decimal comma, so 150.00 is written as 150,00.
    return v.ToString(2).replace(u'.', u',');
}

} // namespace

bool TnFraListaMensagem::TemErro() const
{
    // Only kind 0 is an error: a list that is empty or holds just warnings answers false.
    for (const TnMensagemContab &m : FItens)
        if (m.Tipo == 0)
            return true;
    return false;
}

QString TnLancamentoContab::ChaveDocumento() const
{
    // The leading kind keeps equal numbers of different kinds apart: payable 7 is "1|7" and
    // receipt 7 is "2|7". Entries with the same key end up in one document, so a new kind needs a
    // key that identifies its document fully.
    switch (Tipo) {
    case tcFaturamento:
        return QStringLiteral("5|%1|%2").arg(SerieNS).arg(NumeroNS);
    case tcRecebimento:
        // A receipt with no transaction is identified by document and sequence. The "rc" part
        // keeps it from meeting a transaction code: document 55, sequence 1 gives "2|rc|55|1",
        // transaction 55 gives "2|55".
        if (CodigoCabecalho == 0)
            return QStringLiteral("2|rc|%1|%2").arg(NumeroDcto).arg(SeqCR);
        return QStringLiteral("2|%1").arg(CodigoCabecalho);
    case tcContaPagar:
        return QStringLiteral("1|%1").arg(CodigoCabecalho);
    case tcContaReceber:
        // The "cab" part separates header 12, "0|cab|12", from billing document 12, "0|12", which
        // takes the general form below.
        if (CodigoCabecalho > 0)
            return QStringLiteral("0|cab|%1").arg(CodigoCabecalho);
        [[fallthrough]];
    default:
        return QStringLiteral("%1|%2").arg(Tipo).arg(NumeroDcto);
    }
}

// Adds the debit sides with their own sign. A document with debit 100 and credits 60 and 40 totals
// 100 here and 100 in TotalCredito, which is what Balanceado compares.
Decimal TnDocumentoContab::TotalDebito() const
{
    Decimal t;
    for (const TnPartida &p : Partidas)
        if (p.Natureza == 1)
            t += p.Valor;
    return t;
}

// Credits are not negated, so the two totals can be compared directly or subtracted to get the
// difference.
Decimal TnDocumentoContab::TotalCredito() const
{
    Decimal t;
    for (const TnPartida &p : Partidas)
        if (p.Natureza == -1)
            t += p.Valor;
    return t;
}

void TnGrupoLancamento::Adicionar(const TnLancamentoContab &lancamento)
{
    // Only an exact zero is dropped; a negative value is kept and goes on to the sides as it is.
    if (lancamento.Valor.IsZero())
        return;
    // Appending can move the stored entries, and the documents hold pointers to them. After any
    // addition, GerarPartidasDobradas must run again before the documents are read.
    FLancamentos.append(lancamento);
}

void TnGrupoLancamento::Limpar()
{
    // Both lists go together, since documents left behind would point to entries that no longer
    // exist.
    FLancamentos.clear();
    FDocumentos.clear();
}

// Each document and each side keeps a pointer into FLancamentos instead of a copy, so the result
// is valid only while that list stays unchanged. Documents come out in the order in which their
// first entry was added.
void TnGrupoLancamento::GerarPartidasDobradas()
{
    // Starting from an empty list makes a second call give the same documents instead of doubling
    // their sides.
    FDocumentos.clear();
    // Maps a key to an index, not to an address, because appending a document can move the earlier
    // ones.
    QHash<QString, int> pos;
    for (const TnLancamentoContab &l : FLancamentos) {
        const QString chave = l.ChaveDocumento();
        auto it = pos.find(chave);
        if (it == pos.end()) {
            // The index is taken before the append, when the current size is exactly the position
            // the new document will get.
            it = pos.insert(chave, int(FDocumentos.size()));
            FDocumentos.append({chave, &l, {}});
        }
        // This reference must be taken after the append above, which could otherwise leave it
        // dangling.
        TnDocumentoContab &doc = FDocumentos[*it];
        // An entry with both accounts gives two sides of equal value: debit 10, credit 20 and
        // value 150 become 10/1/150 and 20/-1/150. With one account it gives a single side, and
        // the balance depends on the document's other entries. With none, the document may stay
        // without sides.
        if (l.ContaDebito)
            doc.Partidas.append({l.ContaDebito, 1, l.Valor, &l});
        if (l.ContaCredito)
            doc.Partidas.append({l.ContaCredito, -1, l.Valor, &l});
    }
}

TnDestinoContab::~TnDestinoContab() = default;
TnOrigemContab::~TnOrigemContab() = default;

// ---------------------------------------------------------------- export file

QString TnDestinoContabImport::Linha(const TnPartida &p, bool inscrFederal)
{
    const TnLancamentoContab &l = *p.Lancamento;
    // Either the debit or the credit column is filled and the other stays empty, keeping the
    // column count fixed: a debit to 1101 starts "05/03/2024;1101;;150,00". A semicolon in the
    // complement becomes a comma because it is the column separator.
    QStringList c{l.Data.toString(L("dd/MM/yyyy")),
                  p.Natureza == 1 ? QString::number(p.Conta) : QString(),
                  p.Natureza == -1 ? QString::number(p.Conta) : QString(),
                  ValorTexto(p.Valor),
                  QString::number(l.CodigoHistorico),
                  QString(l.Complemento).replace(u';', u','),
                  l.Agrupamento};
    // Position 6 is where the grouping stands, so the registration goes in before it and the
    // grouping remains the last column.
    if (inscrFederal)
        c.insert(6, l.InscrFederal);
    // One side is one line: a line break or tab typed in an observation becomes a space, as any other control
    // character.
    static const QRegularExpression quebras(L("[\\r\\n\\t]+"));
    // A run of breaks and tabs becomes one space, so "a\r\nb" gives "a b". This comes before
    // SemControles so that the run is handled as a whole.
    for (QString &campo : c)
        campo = Nutil::SemControles(campo.replace(quebras, L(" ")));
    return c.join(u';');
}

void TnDestinoContabImport::Gravar(const TnGrupoLancamento &grupo, const TnParametrosContab &params)
{
    const QString caminho = params.CaminhoArquivo.trimmed();
    if (caminho.isEmpty())
        throw EnException(L("Informe o arquivo de destino da exportação."));
    // The whole text is built in memory first, which lets an empty result or a conversion failure
    // end the run before the destination file is touched.
    QString texto;
    for (const TnDocumentoContab &d : grupo.Documentos())
        for (const TnPartida &p : d.Partidas)
            texto += Linha(p, params.GerarInscFederal) + L("\r\n");
    if (texto.isEmpty()) {
        // The message list is optional; without one the run ends with no file and no message.
        if (FMensagem)
            FMensagem->Adicionar(0, nContabilizacao::MsgNadaExportar());
        return;
    }
    // The size checked below is that of these encoded bytes, not the number of characters in the
    // text.
    const QByteArray bytes = ParaWindows1252(texto, L("arquivo de exportação contábil"));
    QSaveFile f(caminho);
    // QSaveFile writes to a temporary file and replaces the destination only on commit, so a
    // failed open, a short write or a failed commit leaves an existing file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EnException(L("Não foi possível gravar o arquivo %1: %2").arg(caminho, f.errorString()));
}

// ---------------------------------------------------------------- accounting module

int TnDestinoContabIntegra::QtdExistentes(int empresa, int estab, const QString &competencia)
{
    // Uses the same condition as the delete in Gravar, so the count is the number of rows a
    // replacement would remove. The competence must be the same text that is passed as
    // DataInicialTexto.
    return nDMSQLDataSet::PegarQtdRegistro(
        L("LCTOCTB"), QString(),
        L("CODIGOORIGLCTOCTB = 'FN' and CHAVEORIGEM = ? and CODIGOEMPRESA = ? and CODIGOESTAB = ?"),
        {competencia, empresa, estab});
}

void TnDestinoContabIntegra::Gravar(const TnGrupoLancamento &grupo, const TnParametrosContab &params)
{
    TnDMConexao &con = nDMConexao();
    // Opened before the delete, so that removing the old entries and writing the new ones stand or
    // fall together.
    TnTransacao tr(con);
    // Without replacement the new rows are added beside those the competence already has.
    if (FSubstituir)
        Nutildb::ExecutarSQLDireto(L("delete from LCTOCTB where CODIGOORIGLCTOCTB = 'FN' and CHAVEORIGEM = ? and "
                                     "CODIGOEMPRESA = ? and CODIGOESTAB = ?"),
                                   {params.DataInicialTexto, params.CodigoEmpresa, params.CodigoEstab});
    for (const TnDocumentoContab &d : grupo.Documentos())
        for (const TnPartida &p : d.Partidas) {
            const TnLancamentoContab &l = *p.Lancamento;
            // Keys are numbered within the company, and the insert runs inside the callback
            // because that is where the proposed key is known. Each side is one row, with the
            // opposite account null.
            nDMSQLDataSet::nProximoCodigoSeguro(
                L("LCTOCTB"), L("CHAVELCTOCTB"), L("CODIGOEMPRESA = ?"), {params.CodigoEmpresa}, [&](qint64 chave) {
                    Nutildb::ExecutarSQLDireto(
                        L("insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, CODIGOORIGLCTOCTB, "
                          "CHAVEORIGEM, DATALCTOCTB, CONTACTBDEB, CONTACTBCRED, VALORLCTOCTB, CODIGOHISTCTB, "
                          "COMPLHISTCTB, INSCRFEDERAL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {params.CodigoEmpresa, chave, params.CodigoEstab, l.Origem, params.DataInicialTexto, l.Data,
                         ContaOuNulo(p.Natureza == 1 ? p.Conta : 0), ContaOuNulo(p.Natureza == -1 ? p.Conta : 0),
                         p.Valor.ToVariant(), l.CodigoHistorico, l.Complemento.left(250),
                         params.GerarInscFederal ? QVariant(l.InscrFederal) : QVariant()});
                });
        }
    tr.Commit();
}

// ---------------------------------------------------------------- the financial module's entries

void TnDestinoContabPrevia::Gravar(const TnGrupoLancamento &grupo, const TnParametrosContab &params)
{
    TnDMConexao &con = nDMConexao();
    TnTransacao tr(con);
    for (const TnDocumentoContab &d : grupo.Documentos()) {
        // Reset for each document. The first side has no group yet and uses its own key, and the
        // later ones repeat it: sides 41, 42 and 43 all get group 41.
        qint64 grupoChave = 0;
        for (const TnPartida &p : d.Partidas) {
            const TnLancamentoContab &l = *p.Lancamento;
            // The callback's key is also returned, as the link and the management rows below need
            // it.
            const qint64 chave = nDMSQLDataSet::nProximoCodigoSeguro(
                L("FPRLCTOCTB"), L("FPRCHAVELCTOCTB"), L("CODIGOESCRIT = ?"), {l.CodigoEscrit}, [&](qint64 c) {
                    Nutildb::ExecutarSQLDireto(
                        L("insert into FPRLCTOCTB (CODIGOESCRIT, FPRCHAVELCTOCTB, FPRCHAVEGRUPO, DATALCTOCTB, "
                          "CONTACTBDEB, CONTACTBCRED, VALORLCTOCTB, CODIGOHISTCTB, COMPLHISTCTB, CODIGOEMPRESA, "
                          "CODIGOESTAB, CODIGOORIGLCTOCTB, ORIGEMLCTOCTB, STATUSLCTOCTB, INSCRFEDERAL, AGRUPAMENTO, "
                          "TIPOLCTOCTB, LADOPESSOA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {l.CodigoEscrit, c, grupoChave ? grupoChave : c, l.Data,
                         ContaOuNulo(p.Natureza == 1 ? p.Conta : 0), ContaOuNulo(p.Natureza == -1 ? p.Conta : 0),
                         p.Valor.ToVariant(), l.CodigoHistorico, l.Complemento.left(250), l.CodigoEmpresa,
                         l.CodigoEstab, l.Origem, l.Tipo, l.Status,
                         l.InscrFederal.isEmpty() ? QVariant() : QVariant(l.InscrFederal), l.Agrupamento.left(30),
                         l.TipoLancamento, l.LadoPessoa});
                });
            if (!grupoChave)
                grupoChave = chave;

            // The link of the document.
            switch (l.Tipo) {
            case tcFaturamento:
                Nutildb::ExecutarSQLDireto(L("insert into SERVICONOTACTB (CODIGOESCRIT, SERIENS, NUMERONS, "
                                             "FPRCHAVELCTOCTB) values (?, ?, ?, ?)"),
                                           {l.CodigoEscrit, l.SerieNS, l.NumeroNS, chave});
                break;
            case tcContaReceber:
                // A receivable of the financial module is known by its header; billing's by its document.
                if (l.CodigoCabecalho > 0)
                    Nutildb::ExecutarSQLDireto(L("insert into FPRCONTARECEBERCABCTB (CODIGOESCRIT, CODIGORECEBERCAB, "
                                                 "FPRCHAVELCTOCTB) values (?, ?, ?)"),
                                               {l.CodigoEscrit, l.CodigoCabecalho, chave});
                else
                    Nutildb::ExecutarSQLDireto(L("insert into CONTARECEBERCTB (CODIGOESCRIT, NUMERODCTOCR, "
                                                 "FPRCHAVELCTOCTB) values (?, ?, ?)"),
                                               {l.CodigoEscrit, l.NumeroDcto, chave});
                break;
            case tcContaPagar:
                Nutildb::ExecutarSQLDireto(L("insert into FPRCONTAPAGARCABCTB (CODIGOESCRIT, CODIGOPAGARCAB, "
                                             "FPRCHAVELCTOCTB) values (?, ?, ?)"),
                                           {l.CodigoEscrit, l.CodigoCabecalho, chave});
                break;
            // With neither a transaction nor a document number there is nothing to link to, and
            // the entry is written alone.
            case tcRecebimento:
                // A receipt booked as a transaction is known by it; one never booked, by its document and
                // sequence, so that a later run finds it accounted and a replacement removes it.
                if (l.CodigoCabecalho > 0)
                    Nutildb::ExecutarSQLDireto(L("insert into FPRACERTOCTB (CODIGOESCRIT, CODIGOACERTO, "
                                                 "FPRCHAVELCTOCTB) values (?, ?, ?)"),
                                               {l.CodigoEscrit, l.CodigoCabecalho, chave});
                else if (!l.NumeroDcto.isEmpty())
                    Nutildb::ExecutarSQLDireto(L("insert into CONTARECEBIDACTB (CODIGOESCRIT, NUMERODCTOCR, SEQCR, "
                                                 "FPRCHAVELCTOCTB) values (?, ?, ?, ?)"),
                                               {l.CodigoEscrit, l.NumeroDcto, l.SeqCR, chave});
                break;
            // Sales, construction budgets (by work and date) and incoming invoices.
            case 6:
                Nutildb::ExecutarSQLDireto(
                    L("insert into VENDACTB (CODIGOESCRIT, CODIGOVENDA, FPRCHAVELCTOCTB) values (?, ?, ?)"),
                    {l.CodigoEscrit, l.CodigoCabecalho, chave});
                break;
            // The work alone does not identify a budget, so the entry's own date is stored as the
            // budget date.
            case 7:
                Nutildb::ExecutarSQLDireto(L("insert into OBRAORCAMENTOCTB (CODIGOESCRIT, CODIGOOBRA, DATAORCAMENTO, "
                                             "FPRCHAVELCTOCTB) values (?, ?, ?, ?)"),
                                           {l.CodigoEscrit, l.CodigoCabecalho, l.Data, chave});
                break;
            case 8:
                Nutildb::ExecutarSQLDireto(
                    L("insert into NOTAENTRADACTB (CODIGOESCRIT, CODIGONOTAENT, FPRCHAVELCTOCTB) values (?, ?, ?)"),
                    {l.CodigoEscrit, l.CodigoCabecalho, chave});
                break;
            // Other kinds keep their entries but get no link row.
            default:
                break;
            }

            // The management split: each share of the value, the last taking what rounding left when the
            // shares make up the whole.
            Decimal totalPct, repartido;
            // The total is needed before the split starts, since the last share is treated
            // differently when the shares add up to exactly 100.
            for (const TnCfgRateioCentroCusto &r : l.Rateio)
                totalPct += r.Percentual;
            QHash<qint64, int> seq;
            for (int i = 0; i < l.Rateio.size(); ++i) {
                const TnCfgRateioCentroCusto &r = l.Rateio[i];
                // With 10.00 split 33.33, 33.33 and 33.34, each share rounds to 3.33 and the sum
                // is 9.99; the last one takes 10.00 - 6.66 = 3.34 instead. When the shares total
                // 90, the last is simply rounded and the remaining part stays unassigned.
                Decimal parte = Nutil::RoundValor(p.Valor * r.Percentual * Decimal::Parse(u"0.01"), 2);
                if (i == l.Rateio.size() - 1 && totalPct == Decimal::Parse(u"100"))
                    parte = p.Valor - repartido;
                repartido += parte;
                // A share that rounds to nothing writes no row and uses up no sequence number.
                if (parte.IsZero())
                    continue;
                // A centre not seen yet starts at 0 in the hash, so its first row gets SEQ 1. The
                // counter is new for each side, as the entry key is part of the table's key.
                Nutildb::ExecutarSQLDireto(L("insert into FPRLCTOGER (CODIGOESCRIT, FPRCHAVELCTOCTB, "
                                             "CODIGOCENTROCUSTO, SEQ, NATURLCTOCTB, CODIGOSERVICOESCRIT, "
                                             "VALORLCTOGER) values (?, ?, ?, ?, ?, ?, ?)"),
                                           {l.CodigoEscrit, chave, r.CodigoCentroCusto, ++seq[r.CodigoCentroCusto],
                                            p.Natureza, r.CodigoServico ? QVariant(r.CodigoServico) : QVariant(),
                                            parte.ToVariant()});
            }
        }
    }
    // Entries, links and management rows are confirmed at once; an exception before this point
    // must reach the caller so that no half-written document remains.
    tr.Commit();
}

// ---------------------------------------------------------------- manager

int TnGerente::Gerar(TnOrigemContab &origem, TnDestinoContab *destino, const TnParametrosContab &params)
{
    // The order matters: clear what an earlier run left, let the origin add its entries, and only
    // then build the sides, which point to those entries.
    origem.Grupo().Limpar();
    origem.Gerar();
    origem.Grupo().GerarPartidasDobradas();
    // The sides are already built here, so a caller can run without a destination and still read
    // the documents from the origin's group.
    if (!destino || origem.Abortou())
        return 0;
    destino->Gravar(origem.Grupo(), params);
    int documentos = 0;
    // Documents whose entries had no account are not counted, since no row was written for them.
    for (const TnDocumentoContab &d : origem.Grupo().Documentos())
        documentos += d.Partidas.isEmpty() ? 0 : 1;
    return documentos;
}

// ---------------------------------------------------------------- helpers

QString nContabilizacao::MsgNadaExportar()
{
    return L("Nenhum lançamento contábil a exportar no período: o arquivo não foi gravado.");
}

QString nContabilizacao::SiglaGerarContabilizacao(int tipo)
{
    // Kinds without an abbreviation of their own, such as 6, 7 and 8, fall to "FN".
    switch (tipo) {
    case tcContaReceber:
        return L("CR");
    case tcContaPagar:
        return L("CP");
    case tcRecebimento:
        return L("RC");
    case tcFaturamento:
        return L("NF");
    default:
        return L("FN");
    }
}

qint64 nContabilizacao::GerarNovaContaCtbParaPessoa(int empresa, int pessoa, QChar tipo)
{
    // An account already given is returned as it is, so repeated calls for the same company,
    // person and type do not create another.
    const QVariant existente = nDMSQLDataSet::PegarValorCampo(L("PESSOACONTACTB"), L("CONTACTB"),
                                                              L("CODIGOEMPRESA = ? and CODIGOPESSOA = ? and TIPO = ?"),
                                                              {empresa, pessoa, QString(tipo)});
    if (!existente.isNull())
        return existente.toLongLong();
    const QVariant grupo =
        nDMSQLDataSet::PegarValorCampo(L("CFGPLANOESPEC"), L("CODIGOGRUPESSOA"), L("CODIGOEMPRESA = ?"), {empresa});
    // The group's classification becomes the prefix of the new account. A missing group and a
    // group absent from the chart both end as null here, and the exception below is thrown before
    // anything is written.
    const QVariant classifGrupo =
        grupo.isNull() ? QVariant()
                       : nDMSQLDataSet::PegarValorCampo(L("PLANOESPEC"), L("CLASSIFCONTA"),
                                                        L("CODIGOEMPRESA = ? and CONTACTB = ?"), {empresa, grupo});
    if (classifGrupo.isNull())
        throw EnException(
            L("A empresa %1 não possui o grupo de contas de pessoas configurado no plano de contas.").arg(empresa));
    // Read before the transaction starts; a person with no name found gets a description made from
    // the code, such as "Pessoa 15".
    const QVariant nome = nDMSQLDataSet::PegarValorCampo(L("PESSOA"), L("NOMEPESSOA"), L("CODIGOPESSOA = ?"), {pessoa});
    TnTransacao tr(nDMConexao());
    const qint64 conta = nDMSQLDataSet::nProximoCodigoSeguro(
        L("PLANOESPEC"), L("CONTACTB"), L("CODIGOEMPRESA = ?"), {empresa}, [&](qint64 c) {
            Nutildb::ExecutarSQLDireto(
                L("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, "
                  "DESCRCONTA) values (?, ?, 2, ?, ?)"),
                {empresa, c, QVariant(classifGrupo.toString() + L(".") + QString::number(c)),
                 QVariant(nome.isNull() ? L("Pessoa %1").arg(pessoa) : nome.toString().left(100))});
        });
    // Written in the same transaction as the account, so a failure here does not leave an account
    // in the chart that belongs to no one. This row is what the lookup at the start finds next
    // time.
    Nutildb::ExecutarSQLDireto(
        L("insert into PESSOACONTACTB (CODIGOEMPRESA, CODIGOPESSOA, TIPO, CONTACTB) values (?, ?, ?, ?)"),
        {empresa, pessoa, QString(tipo), conta});
    tr.Commit();
    return conta;
}
