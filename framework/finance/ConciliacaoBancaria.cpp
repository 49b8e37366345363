// The bank reconciliation engine.
#include "framework/finance/ConciliacaoBancaria.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/data/Schema.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace
{

// clang-format off
// A reconciliation as saved: which account, when and by whom.
TnTableDeclarer declFprCbLigacao([] {
    // GravarLigacao inserts this row before those of the two tables below, because they carry its
    // CODIGOLIGACAO.
    return TnTableDef(L("FPRCBLIGACAO"))
        .Integer(L("CODIGOLIGACAO"), true)
        .Integer(L("CODIGOCONTA"), true)
        .DateTime(L("DATAHORALIGACAO"), true)
        .Integer(L("CODIGOUSUARIO"))
        .Key({L("CODIGOLIGACAO")});
});

// The statement lines a reconciliation took; a line of an account is reconciled once (the key).
TnTableDeclarer declFprCbLigacaoEx([] {
    // The account is repeated here because IDEXTRATO is only unique within it. CarregarExtrato
    // reads these rows to leave reconciled lines out, and DesfazerConciliacao finds a
    // reconciliation through them.
    return TnTableDef(L("FPRCBLIGACAOEX"))
        .Integer(L("CODIGOCONTA"), true)
        .String(L("IDEXTRATO"), 120, true)
        .Integer(L("CODIGOLIGACAO"), true)
        .Date(L("DATAEXTRATO"), true)
        .SmallInt(L("TIPOMOVEXTRATO"), true)
        .Numeric(L("VALOREXTRATO"), 18, 2, true)
        .String(L("HISTORICOEXTRATO"), 100)
        .String(L("DOCUMENTOEXTRATO"), 40)
        .Key({L("CODIGOCONTA"), L("IDEXTRATO")})
        .Index(L("IXFPRCBLIGACAOEX"), {L("CODIGOLIGACAO")});
});

// The cash entries a reconciliation took, with the part of each it covered; CODIGOACERTOGERADO is the
// transaction the reconciliation made for the entry, when it made one.
TnTableDeclarer declFprCbLigacaoCx([] {
    // The key begins with the reconciliation, so the same cash entry may appear in several of
    // them: an entry of 100 can have 40 covered by one and 60 by another. The index on the entry
    // fits the sum of those parts.
    return TnTableDef(L("FPRCBLIGACAOCX"))
        .Integer(L("CODIGOLIGACAO"), true)
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCAIXA"), true)
        .Numeric(L("VALORCONCILIADO"), 18, 2, true)
        .Integer(L("CODIGOACERTOGERADO"))
        .Key({L("CODIGOLIGACAO"), L("CODIGOESCRIT"), L("CODIGOCAIXA")})
        .Index(L("IXFPRCBLIGACAOCX"), {L("CODIGOESCRIT"), L("CODIGOCAIXA")});
});
// clang-format on

QString Digitos(const QString &s)
{
    return Nextrato::SoDigitos(s);
}

// Accepts commas, semicolons and white space as separators and drops what is not a positive
// number, as well as repeats: "1, 2;2 x 3" gives 1, 2 and 3 in that order. The result can be
// empty, which callers have to handle.
QList<int> Escritorios(const QString &lista)
{
    QList<int> r;
    for (const QString &p : lista.split(QRegularExpression(L("[,;\\s]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (ok && n > 0 && !r.contains(n))
            r << n;
    }
    return r;
}

// Gives one placeholder per value for an SQL "in" list, such as "?, ?, ?" for 3, so the office
// codes are bound and not written into the text.
QString Marcadores(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << L("?");
    return m.join(L(", "));
}

// Amounts are bound as text with two decimals, the scale of the Numeric columns they go to.
QVariant Dec(const Decimal &d)
{
    return d.ToString(2);
}

bool Aceita(const QString &descricao, const QString &regra, int modo)
{
    const QString a = descricao.trimmed().toUpper(), b = regra.trimmed().toUpper();
    // An empty rule text matches nothing. Without this test modes 2 and 3 would accept every
    // description, since any text starts with and contains the empty one.
    if (b.isEmpty())
        return false;
    switch (modo) {
    case 2:
        return a.startsWith(b);
    case 3:
        return a.contains(b);
    default:
        // The stored description is the statement's cut to the column: a longer history is that one.
        return TnConciliacaoBancaria::DescricaoGravada(a) == b;
    }
}

} // namespace

TnConciliacaoBancaria::TnConciliacaoBancaria(TnDMConexao *con) : FCon(con) {}
TnConciliacaoBancaria::~TnConciliacaoBancaria() = default;

// A null connection stands for the application's default one, looked up at each call.
TnDMConexao &TnConciliacaoBancaria::Con() const
{
    return FCon ? *FCon : nDMConexao();
}

// The counter behind the identities is not reset, so entries loaded later do not reuse the hash of
// an earlier one. The account, the offices, the dates and the file settings also stay.
void TnConciliacaoBancaria::Clear()
{
    FCaixas.clear();
    FExtratos.clear();
    FLigacoes.clear();
    FRegras.clear();
    ListaMensagens.clear();
    TransacoesGeradas.clear();
    FArquivo = {};
    FArquivoLido = false;
    FJaConciliados = 0;
}

// Rebuilds the rules from scratch; after either early return there are none, and ConciliarArquivo
// then matches by value and date alone. Each rule gets its statement descriptions, with the mode
// of comparison, and the cash histories it admits. The order by code matters, because RegraDe
// takes the first rule that fits.
void TnConciliacaoBancaria::CarregarConfiguracao()
{
    FRegras.clear();
    if (CodigoConta <= 0) {
        Mensagem(L("A conta a conciliar não foi informada."));
        return;
    }
    const QVariant modalidade = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("MODALIDADECONTA"),
                                                               L("CODIGOCONTA = ?"), {CodigoConta}, &Con());
    if (modalidade.isNull()) {
        Mensagem(L("A conta %1 não está no plano de contas.").arg(CodigoConta));
        return;
    }
    auto regras = Nutildb::AbrirSQL(L("select CODIGOCOMPLEMENTO, TIPOCONCILIACAO, CODIGOHISTCTB, COMPLHISTCTB, "
                                      "CODIGOCONTACPART from FPRCBCOMPLEMENTO order by CODIGOCOMPLEMENTO"),
                                    {}, &Con());
    for (; !regras->Eof(); regras->Next()) {
        TnRegra r;
        r.Codigo = regras->Fields(0)->AsInteger();
        r.Tipo = regras->Fields(1)->AsInteger();
        r.Historico = regras->Fields(2)->IsNull() ? 0 : regras->Fields(2)->AsInteger();
        r.Complemento = regras->Fields(3)->AsString();
        r.ContaContrapartida = regras->Fields(4)->IsNull() ? 0 : regras->Fields(4)->AsInteger();
        auto ex = Nutildb::AbrirSQL(L("select E.DESCREXTRATO, X.AVALIARDESCR from FPRCBCOMPLEMENTOEX X join "
                                      "FPRCBEXTRATO E on E.CODIGOEXTRATO = X.CODIGOEXTRATO where "
                                      "X.CODIGOCOMPLEMENTO = ? order by X.CODIGOEXTRATO"),
                                    {r.Codigo}, &Con());
        for (; !ex->Eof(); ex->Next())
            r.Descricoes << qMakePair(ex->Fields(0)->AsString(), ex->Fields(1)->AsInteger());
        auto cx = Nutildb::AbrirSQL(L("select CODIGOHISTCTB from FPRCBCOMPLEMENTOCX where CODIGOCOMPLEMENTO = ?"),
                                    {r.Codigo}, &Con());
        for (; !cx->Eof(); cx->Next())
            r.HistoricosCaixa << cx->Fields(0)->AsInteger();
        if (r.Tipo == 2 && (r.ContaContrapartida <= 0 || r.Historico <= 0))
            Mensagem(L("A ligação %1 gera lançamentos no caixa, mas não tem histórico e conta de contrapartida.")
                         .arg(r.Codigo));
        FRegras << r;
    }
}

// The first matching rule wins, so of two rules that accept a description the one with the lower
// code is used. The pointer leads into FRegras and is valid until the rules are loaded again or
// cleared.
const TnConciliacaoBancaria::TnRegra *TnConciliacaoBancaria::RegraDe(const QString &descricao) const
{
    for (const TnRegra &r : FRegras)
        for (const auto &[texto, modo] : r.Descricoes)
            if (Aceita(descricao, texto, modo))
                return &r;
    return nullptr;
}

// A reading error becomes a message and a false result instead of an exception. The flag is
// lowered first, so after a failure CarregarExtrato refuses to work on whatever FArquivo still
// holds.
bool TnConciliacaoBancaria::CarregarArquivo()
{
    FArquivoLido = false;
    try {
        FArquivo = Nextrato::LerArquivoExtrato(TipoArquivo, CaminhoArquivo);
        FArquivoLido = true;
    } catch (const EnException &e) {
        Mensagem(e.Message());
    }
    return FArquivoLido;
}

// Turns the file read by CarregarArquivo into open statement lines, so that one must have
// succeeded first. The account check comes before any line is taken: a statement of another
// account leaves the list empty and returns false. Lines already reconciled for this account, or
// outside the period, are left out.
bool TnConciliacaoBancaria::CarregarExtrato()
{
    FExtratos.clear();
    FJaConciliados = 0;
    if (!FArquivoLido)
        return false;
    // The statement must be of the reconciled account: its bank and account number.
    if (CodigoConta > 0) {
        auto conta = Nutildb::AbrirSQL(
            L("select P.NRCONTABANC, P.DGCONTABANC, A.CODIGOBANCO from FPRCONTA C join PESSOACONTABANC P on "
              "P.CODIGOPESSOAFIN = C.CODIGOPESSOACONTA and P.CODIGOCONTABANC = C.CODIGOCONTABANC left join AGENCIA "
              "A on A.CODIGOAGENCIABANC = P.CODIGOAGENCIABANC where C.CODIGOCONTA = ?"),
            {CodigoConta}, &Con());
        if (conta->Eof()) {
            Mensagem(L("A conta %1 não tem conta bancária cadastrada; o extrato \"%2\" não pode ser conferido.")
                         .arg(CodigoConta)
                         .arg(FArquivo.Caminho.section(QLatin1Char('/'), -1)));
            return false;
        }
        const QString numero = Digitos(conta->Fields(0)->AsString());
        const QString comDigito = Digitos(conta->Fields(0)->AsString() + conta->Fields(1)->AsString());
        const int banco = conta->Fields(2)->IsNull() ? 0 : conta->Fields(2)->AsInteger();
        const QString arquivo = FArquivo.Caminho.section(QLatin1Char('/'), -1);
        // The banks are compared only when both are known; a file or an agency without a bank code
        // is judged by the account number alone.
        if (FArquivo.Banco > 0 && banco > 0 && FArquivo.Banco != banco) {
            Mensagem(L("O extrato \"%1\" é do banco %2, e a conta %3 é do banco %4: nada foi conciliado.")
                         .arg(arquivo)
                         .arg(FArquivo.Banco, 3, 10, QLatin1Char('0'))
                         .arg(CodigoConta)
                         .arg(banco, 3, 10, QLatin1Char('0')));
            return false;
        }
        const QString doArquivo = FArquivo.Conta;
        // The account may be written with or without its check digit and with or without the
        // agency in front. For agency 0001, number 12345 and digit 6, the file may say 12345,
        // 123456, 000112345 or 0001123456. A file that gives no account is refused.
        const bool mesma = !doArquivo.isEmpty() &&
                           (doArquivo == numero || doArquivo == comDigito ||
                            (!FArquivo.Agencia.isEmpty() && (doArquivo == Digitos(FArquivo.Agencia + numero) ||
                                                             doArquivo == Digitos(FArquivo.Agencia + comDigito))));
        if (!mesma) {
            Mensagem(L("O extrato \"%1\" é da conta %2, e não da conta bancária %3 da conta %4: nada foi conciliado.")
                         .arg(arquivo, doArquivo.isEmpty() ? L("(não informada)") : doArquivo, comDigito)
                         .arg(CodigoConta));
            return false;
        }
    }
    QSet<QString> conciliados;
    auto feitos =
        Nutildb::AbrirSQL(L("select IDEXTRATO from FPRCBLIGACAOEX where CODIGOCONTA = ?"), {CodigoConta}, &Con());
    for (; !feitos->Eof(); feitos->Next())
        conciliados.insert(feitos->Fields(0)->AsString());
    int codigo = 0;
    for (const Nextrato::TnLinhaExtrato &l : FArquivo.Linhas) {
        // Counted before the filters, so CodigoExtrato is the line's position in the file,
        // starting at 1, whatever is skipped.
        ++codigo;
        // Tested before the period, so the count in the message includes reconciled lines outside
        // the chosen dates.
        if (conciliados.contains(l.Identificador)) {
            ++FJaConciliados;
            continue;
        }
        // Both limits are inclusive, and an invalid date leaves its side open.
        if ((DataInicial.isValid() && l.Data < DataInicial) || (DataFinal.isValid() && l.Data > DataFinal))
            continue;
        auto e = std::make_unique<TnExtrato>();
        e->HashCode = ++FHash;
        e->CodigoExtrato = codigo;
        e->Identificador = l.Identificador;
        e->Documento = l.Documento;
        e->Data = l.Data;
        e->TipoMov = l.TipoMov;
        e->Historico = l.Historico;
        e->Valor = l.Valor;
        e->Linha = l.Linha;
        FExtratos.push_back(std::move(e));
    }
    if (FJaConciliados > 0)
        Mensagem(L("%1 lançamento(s) do extrato já conciliado(s) antes foram deixados de fora.").arg(FJaConciliados),
                 1);
    return true;
}

// Loads the entries of the account that are not marked reconciled, together with the sum already
// covered by earlier reconciliations. Entries made from rules and earlier selections go too,
// because the list is emptied first. Without an office or an account it stays empty and no query
// is run.
void TnConciliacaoBancaria::CarregarCaixa()
{
    FCaixas.clear();
    const QList<int> escritorios = Escritorios(CodigoEscrit);
    if (escritorios.isEmpty() || CodigoConta <= 0)
        return;
    QString sql =
        QString(L("select C.CODIGOESCRIT, C.CODIGOCAIXA, C.DATACAIXA, C.TIPOMOVCAIXA, C.CODIGOCONTA, "
                  "C.CODIGOHISTCTB, C.HISTORICOCAIXA, C.VALORCAIXA, (select ") +
                nSQLValor(L("sum(L.VALORCONCILIADO)")) +
                L(" from "
                  "FPRCBLIGACAOCX L where L.CODIGOESCRIT = C.CODIGOESCRIT and L.CODIGOCAIXA = C.CODIGOCAIXA), "
                  "T.DESCRCONTA from FPRCAIXA C join FPRCONTA T on T.CODIGOCONTA = C.CODIGOCONTA where "
                  "C.CODIGOESCRIT in (%1) and C.CODIGOCONTA = ? and coalesce(C.LCTOCONCICAIXA, 0) = 0"))
            .arg(Marcadores(escritorios.size()));
    // The values must follow the order of the placeholders in the text: offices, account, then the
    // optional dates, each added together with its condition.
    QVariantList params;
    for (int e : escritorios)
        params << e;
    params << CodigoConta;
    if (DataInicial.isValid()) {
        sql += L(" and C.DATACAIXA >= ?");
        params << DataInicial;
    }
    if (DataFinal.isValid()) {
        sql += L(" and C.DATACAIXA <= ?");
        params << DataFinal;
    }
    sql += L(" order by C.DATACAIXA, C.TIPOMOVCAIXA, C.CODIGOESCRIT, C.CODIGOCAIXA");
    auto ds = Nutildb::AbrirSQL(sql, params, &Con());
    for (; !ds->Eof(); ds->Next()) {
        auto c = std::make_unique<TnCaixa>();
        c->HashCode = ++FHash;
        c->CodigoEscrit = ds->Fields(0)->AsInteger();
        c->CodigoCaixa = ds->Fields(1)->AsInteger();
        c->Data = ds->Fields(2)->AsDate();
        c->TipoMov = ds->Fields(3)->AsInteger();
        c->CodigoConta = ds->Fields(4)->AsInteger();
        c->CodigoHistorico = ds->Fields(5)->IsNull() ? 0 : ds->Fields(5)->AsInteger();
        c->Historico = ds->Fields(6)->AsString();
        // Rounded to two decimals because ConciliarArquivo compares the open value with the
        // statement's for exact equality.
        c->Valor = Nutil::RoundValor(ds->Fields(7)->AsDecimal(), 2);
        c->ValorConciliado = ds->Fields(8)->IsNull() ? Decimal() : Nutil::RoundValor(ds->Fields(8)->AsDecimal(), 2);
        c->DescrConta = ds->Fields(9)->AsString();
        // An entry with nothing left open is not offered, even if its mark in FPRCAIXA is still 0.
        if (c->Aberto().Sign() > 0)
            FCaixas.push_back(std::move(c));
    }
}

// Links each open statement line to one cash entry. A line whose rule is of kind 2 gets a new
// entry made from the rule; another takes the best existing entry, and stays open when none fits.
// The links exist in memory only until SalvarConciliacao writes them.
void TnConciliacaoBancaria::ConciliarArquivo()
{
    const QList<int> escritorios = Escritorios(CodigoEscrit);
    std::vector<TnExtrato *> ordem;
    for (const auto &e : FExtratos)
        if (!e->Ligado)
            ordem.push_back(e.get());
    // Lines choose in date order, and an entry taken by one is no longer available to the next, so
    // the order affects the result. The stable sort keeps the file's order within a day.
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const TnExtrato *a, const TnExtrato *b) { return a->Data < b->Data; });
    for (TnExtrato *e : ordem) {
        const TnRegra *regra = RegraDe(e->Historico);
        if (regra && regra->Tipo == 2) {
            // A fee or interest line: its cash entry is made from the rule.
            TnCaixa &c = NovoCaixa();
            c.Estado = 2;
            // The office is filled in only when there is just one to choose from. With several it
            // stays 0, and GravarLigacao refuses the entry until someone sets it.
            c.CodigoEscrit = escritorios.size() == 1 ? escritorios.first() : 0;
            c.Data = e->Data;
            c.TipoMov = e->TipoMov;
            c.CodigoConta = regra->ContaContrapartida;
            c.DescrConta = nValor::AsString(nDMSQLDataSet::PegarValorCampo(
                L("FPRCONTA"), L("DESCRCONTA"), L("CODIGOCONTA = ?"), {regra->ContaContrapartida}, &Con()));
            c.CodigoHistorico = regra->Historico;
            c.Historico = nValor::AsString(nDMSQLDataSet::PegarValorCampo(
                L("HISTORICOCTB"), L("DESCRHISTCTB"), L("CODIGOHISTCTB = ?"), {regra->Historico}, &Con()));
            // Works on a copy, because replace changes the string in place and the rule serves
            // other lines too. A complement "TAR [NUMDOC]" and document 4711 give "TAR 4711".
            c.Complemento = QString(regra->Complemento)
                                .replace(L("[NUMDOC]"), e->Documento, Qt::CaseInsensitive)
                                .replace(L("[DESBAN]"), e->Historico, Qt::CaseInsensitive);
            c.Valor = e->Valor;
            // The selection must be set before the link is added, since AddCaixaExtrato takes the
            // linked part from it.
            c.ValorConciliar = e->Valor;
            TnCaixaExtrato l = NovaLigacao();
            l.Automatico = true;
            l.AddCaixa(c.HashCode);
            l.AddExtrato(e->HashCode);
            AddCaixaExtrato(l);
            continue;
        }
        // The open cash entry of the same value and direction nearest in date within the window; the one whose
        // history holds the line's document goes first.
        const QString documento = Digitos(e->Documento);
        TnCaixa *melhor = nullptr;
        int melhorPeso = 0;
        for (const auto &c : FCaixas) {
            // Only an entry whose whole open value equals the line is a candidate; splitting or
            // adding up entries is left to links made by other means. Entries made from a rule,
            // with Estado 2, are not reused.
            if (c->Ligado || c->Estado != 0 || c->TipoMov != e->TipoMov || c->Aberto() != e->Valor)
                continue;
            const qint64 dias = qAbs(c->Data.daysTo(e->Data));
            if (dias > JanelaDias)
                continue;
            // A rule that names cash histories narrows the choice to them; a rule without any, or
            // no rule, leaves it open.
            if (regra && !regra->HistoricosCaixa.isEmpty() && !regra->HistoricosCaixa.contains(c->CodigoHistorico))
                continue;
            // The document must stand as a number of its own, leading zeros allowed: 123 is found
            // in "CH 000123" but not in "1234". A document of "0" counts as none. As the text
            // holds digits, it needs no escaping in the pattern.
            const bool doc = documento.size() > 0 && documento != L("0") &&
                             QRegularExpression(L("(^|\\D)0*%1(\\D|$)").arg(documento)).match(c->Historico).hasMatch();
            // The 1000 puts entries without the document behind those with it, as long as
            // JanelaDias is below 1000. With the document and 3 days apart the weight is 3;
            // without it on the same day it is 1000. On equal weights the entry found first stays,
            // which is the earlier one in the order CarregarCaixa loads.
            const int peso = (doc ? 0 : 1000) + int(dias);
            if (!melhor || peso < melhorPeso) {
                melhor = c.get();
                melhorPeso = peso;
            }
        }
        if (!melhor)
            continue;
        melhor->ValorConciliar = e->Valor;
        TnCaixaExtrato l = NovaLigacao();
        l.Automatico = true;
        l.AddCaixa(melhor->HashCode);
        l.AddExtrato(e->HashCode);
        AddCaixaExtrato(l);
    }
}

// The blank is added only between two non-empty parts, so neither text alone gains a stray one.
QString nMontarHistoricoCaixa(const QString &historico, const QString &complemento)
{
    if (complemento.isEmpty())
        return historico;
    return historico.isEmpty() ? complemento : historico + L(" ") + complemento;
}

// Negative is credit; zero and positive both read as debit.
QString nConciliacaoTipoMov(int tipoMov)
{
    return tipoMov < 0 ? L("Crédito") : L("Débito");
}

// Null when no entry has the identity, for instance after the entry of a removed link has been
// erased.
TnCaixa *TnConciliacaoBancaria::GetCaixa(int hash)
{
    for (auto &c : FCaixas)
        if (c->HashCode == hash)
            return c.get();
    return nullptr;
}

TnExtrato *TnConciliacaoBancaria::GetExtrato(int hash)
{
    for (auto &e : FExtratos)
        if (e->HashCode == hash)
            return e.get();
    return nullptr;
}

TnCaixaExtrato *TnConciliacaoBancaria::GetCaixaExtrato(int hash)
{
    for (auto &l : FLigacoes)
        if (l->HashCode == hash)
            return l.get();
    return nullptr;
}

// The list holds pointers, so the reference stays good while further entries are added. The caller
// fills in the rest.
TnCaixa &TnConciliacaoBancaria::NovoCaixa()
{
    auto c = std::make_unique<TnCaixa>();
    c->HashCode = ++FHash;
    FCaixas.push_back(std::move(c));
    return *FCaixas.back();
}

// Each part is signed by the direction of its entry, so a link may mix both: 100 out and 30 in
// give -70. A part already fixed in the link counts first; before the link is added, the entry's
// current selection is used. Identities that are not found add nothing.
Decimal TnConciliacaoBancaria::SomaCaixa(const TnCaixaExtrato &l) const
{
    Decimal s;
    for (int h : l.Caixas)
        if (const TnCaixa *c = const_cast<TnConciliacaoBancaria *>(this)->GetCaixa(h))
            s += l.Partes.value(h, c->ValorConciliar) * Decimal(c->TipoMov);
    return Nutil::RoundValor(s, 2);
}

// Signed in the same way as SomaCaixa, so the two sums can be compared directly.
Decimal TnConciliacaoBancaria::SomaExtrato(const TnCaixaExtrato &l) const
{
    Decimal s;
    for (int h : l.Extratos)
        if (const TnExtrato *e = const_cast<TnConciliacaoBancaria *>(this)->GetExtrato(h))
            s += e->Valor * Decimal(e->TipoMov);
    return Nutil::RoundValor(s, 2);
}

// Both sides must have something in them; otherwise two empty sides, each summing to zero, would
// pass as equal.
bool TnConciliacaoBancaria::Confere(const TnCaixaExtrato &l) const
{
    return !l.Caixas.isEmpty() && !l.Extratos.isEmpty() && SomaCaixa(l) == SomaExtrato(l);
}

// All lines and entries are checked before the first one is changed, so an exception leaves the
// lists as they were. The totals are not compared here: a link that does not balance is accepted
// and stopped later by SalvarConciliacao.
TnCaixaExtrato &TnConciliacaoBancaria::AddCaixaExtrato(TnCaixaExtrato ligacao)
{
    if (ligacao.HashCode <= 0)
        ligacao.HashCode = ++FHash;
    // A statement line belongs to one link only.
    for (int h : ligacao.Extratos) {
        TnExtrato *e = GetExtrato(h);
        if (!e)
            throw EnException(L("O item do extrato %1 não existe nesta conciliação.").arg(h));
        if (e->Ligado)
            throw EnException(
                L("O item do extrato de %1 (%2) já está ligado.").arg(e->Data.toString(L("dd/MM/yyyy")), e->Historico));
    }
    for (int h : ligacao.Caixas)
        if (!GetCaixa(h))
            throw EnException(L("O lançamento de caixa %1 não existe nesta conciliação.").arg(h));
    for (int h : ligacao.Extratos)
        GetExtrato(h)->Ligado = true;
    for (int h : ligacao.Caixas) {
        TnCaixa *c = GetCaixa(h);
        // A part set beforehand is kept; otherwise the entry's selection becomes the part and is
        // fixed in the link, so later selections do not alter it.
        if (!ligacao.Partes.contains(h))
            ligacao.Partes.insert(h, c->ValorConciliar);
        // The selection is taken by this link; what is left of the entry stays open for another.
        c->ValorLigado += ligacao.Partes.value(h);
        c->ValorConciliar = Decimal();
        // An entry of 100 with 40 covered earlier is closed by a part of 60; with a part of 30 it
        // reaches 70 and stays available. An entry made from a rule is closed at once, as it
        // belongs to this link alone.
        c->Ligado = c->Estado == 2 || c->ValorConciliado + c->ValorLigado >= c->Valor;
    }
    FLigacoes.push_back(std::make_unique<TnCaixaExtrato>(std::move(ligacao)));
    return *FLigacoes.back();
}

// Undoes AddCaixaExtrato in memory; saved rows are the business of DesfazerConciliacao. False
// means that no link has the identity.
bool TnConciliacaoBancaria::DelCaixaExtrato(int hash)
{
    const auto it =
        std::find_if(FLigacoes.begin(), FLigacoes.end(), [&](const auto &l) { return l->HashCode == hash; });
    if (it == FLigacoes.end())
        return false;
    for (int h : (*it)->Extratos)
        if (TnExtrato *e = GetExtrato(h))
            e->Ligado = false;
    for (int h : (*it)->Caixas) {
        TnCaixa *c = GetCaixa(h);
        if (!c)
            continue;
        // An entry made from a rule exists only for its link and goes with it. After the erase `c`
        // points to nothing, hence the jump to the next entry.
        if (c->Estado == 2) {
            FCaixas.erase(std::find_if(FCaixas.begin(), FCaixas.end(), [&](const auto &x) { return x.get() == c; }));
            continue;
        }
        // Only this link's part is given back; parts taken by other links still count.
        c->ValorLigado -= (*it)->Partes.value(h);
        c->Ligado = false;
        c->ValorConciliar = Decimal();
    }
    // Erased last, because the loops above read the lines, entries and parts from the link.
    FLigacoes.erase(it);
    return true;
}

// Writes one link: its header, its statement lines, then its cash entries. It opens no transaction
// of its own and reports failure by exception, so it must run inside the one SalvarConciliacao
// opens; otherwise half a link could remain.
void TnConciliacaoBancaria::GravarLigacao(const TnCaixaExtrato &l)
{
    TnDMConexao &con = Con();
    const int ligacao = int(nDMSQLDataSet::nProximoCodigoSeguro(
        L("FPRCBLIGACAO"), L("CODIGOLIGACAO"), QString(), {},
        [&](qint64 codigo) {
            Nutildb::ExecutarSQLDireto(L("insert into FPRCBLIGACAO (CODIGOLIGACAO, CODIGOCONTA, DATAHORALIGACAO, "
                                         "CODIGOUSUARIO) values (?, ?, ?, ?)"),
                                       {codigo, CodigoConta, QDateTime::currentDateTime(), con.CodigoUsuario()}, &con);
        },
        {}, &con));
    for (int h : l.Extratos) {
        const TnExtrato *e = GetExtrato(h);
        // The texts are cut to 100 and 40 characters, the sizes of their columns. The identifier
        // is stored whole, as it is the key by which the line is recognised again.
        Nutildb::ExecutarSQLDireto(
            L("insert into FPRCBLIGACAOEX (CODIGOCONTA, IDEXTRATO, CODIGOLIGACAO, DATAEXTRATO, TIPOMOVEXTRATO, "
              "VALOREXTRATO, HISTORICOEXTRATO, DOCUMENTOEXTRATO) values (?, ?, ?, ?, ?, ?, ?, ?)"),
            {CodigoConta, e->Identificador, ligacao, e->Data, e->TipoMov, Dec(e->Valor), e->Historico.left(100),
             e->Documento.left(40)},
            &con);
    }
    for (int h : l.Caixas) {
        TnCaixa *c = GetCaixa(h);
        int codigoCaixa = c->CodigoCaixa;
        // Stays null for an entry that already existed. Only a generated transaction puts its code
        // here, and DesfazerConciliacao deletes just the transactions it finds in this column.
        QVariant acerto;
        if (c->Estado == 2) {
            // The cash entry the rule stands for: a movement (credited origin, debited destination) between the
            // bank account and the counterpart, of the reconciliation's kind, which the accounting of movements
            // takes. Money out of the bank (a fee) credits the bank; money in debits it.
            if (c->CodigoEscrit <= 0)
                throw EnException(L("Há Lançamentos de Caixa sem Informação do Escritório."));
            TTransacao t;
            t.CodigoEscrit = c->CodigoEscrit;
            t.DataTransacao = c->Data;
            t.FinalidadeAcerto = 3;
            t.TipoAcerto = 4;
            t.OrigemDado = 1;
            t.VerificarDireitos = false;
            const QString observacao = c->Complemento.isEmpty() ? c->Historico : c->Complemento;
            const bool saida = c->TipoMov < 0;
            // For a fee, TipoMov is negative, so the bank account is the origin and the
            // counterpart the destination; for money received they change places. Both lines carry
            // the same value, history and note.
            for (auto [linha, conta] : {std::pair{&t.AddContaOrigem(), saida ? CodigoConta : c->CodigoConta},
                                        std::pair{&t.AddContaDestino(), saida ? c->CodigoConta : CodigoConta}}) {
                t.SetCodigoConta(*linha, conta);
                linha->CodigoHistorico = c->CodigoHistorico;
                linha->Observacao = observacao;
                t.SetValorConta(*linha, c->Valor);
            }
            // A refusal by the transaction is raised as an exception with its messages, which
            // stops the whole saving and not just this link.
            if (!t.Salvar())
                throw EnException(t.TextoMensagens());
            TransacoesGeradas << t.CodigoTransacao;
            acerto = t.CodigoTransacao;
            // The entry made from the rule had no stored code. The one taken is that of the bank
            // account's side of the new transaction, since that is the account being reconciled.
            codigoCaixa = nValor::AsInteger(
                nDMSQLDataSet::PegarValorCampo(L("FPRACERTOCX"), L("max(CODIGOCAIXA)"),
                                               L("CODIGOESCRIT = ? and CODIGOACERTO = ? and CODIGOCONTA = ?"),
                                               {c->CodigoEscrit, t.CodigoTransacao, CodigoConta}, &con),
                L("CODIGOCAIXA"));
        }
        // A generated entry is covered by its full value; an existing one only by the part this
        // link took.
        const Decimal parte = c->Estado == 2 ? c->Valor : l.Partes.value(h, c->ValorConciliar);
        Nutildb::ExecutarSQLDireto(L("insert into FPRCBLIGACAOCX (CODIGOLIGACAO, CODIGOESCRIT, CODIGOCAIXA, "
                                     "VALORCONCILIADO, CODIGOACERTOGERADO) values (?, ?, ?, ?, ?)"),
                                   {ligacao, c->CodigoEscrit, codigoCaixa, Dec(parte), acerto}, &con);
        // The entry is marked reconciled once its whole value is covered.
        Nutildb::ExecutarSQLDireto(
            L("update FPRCAIXA set LCTOCONCICAIXA = case when VALORCAIXA <= (select coalesce(") +
                nSQLValor(L("sum(L.VALORCONCILIADO)")) +
                L(", 0) from FPRCBLIGACAOCX L where L.CODIGOESCRIT = FPRCAIXA.CODIGOESCRIT and L.CODIGOCAIXA = "
                  "FPRCAIXA.CODIGOCAIXA) then 1 else 0 end where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
            {c->CodigoEscrit, codigoCaixa}, &con);
    }
}

// Every link is checked before the database is touched, and one that does not balance stops them
// all. With no links it returns true and writes no row. After success the links stay in memory.
bool TnConciliacaoBancaria::SalvarConciliacao()
{
    ListaMensagens.clear();
    TransacoesGeradas.clear();
    for (const auto &l : FLigacoes)
        if (!Confere(*l)) {
            Mensagem(L("Os valores de caixa (%1) e de extrato (%2) de uma ligação diferem: nada foi gravado.")
                         .arg(SomaCaixa(*l).ToString(2), SomaExtrato(*l).ToString(2)));
            return false;
        }
    try {
        // One transaction covers all links, and Commit is reached only when each has been written
        // without an exception.
        TnTransacao tr(Con());
        for (const auto &l : FLigacoes)
            GravarLigacao(*l);
        tr.Commit();
    } catch (const EnException &e) {
        // The codes collected so far belong to transactions that were not committed, so they must
        // not be shown as generated.
        TransacoesGeradas.clear();
        Mensagem(e.Message());
        return false;
    }
    return true;
}

// Without identifiers it takes all lines of the file last read; if there are none either, it
// returns true with nothing done. It changes the database only, so loaded lines and entries do not
// show the effect until they are loaded again.
bool TnConciliacaoBancaria::DesfazerConciliacao(const QStringList &identificadores)
{
    ListaMensagens.clear();
    QStringList ids = identificadores;
    if (ids.isEmpty())
        for (const auto &l : FArquivo.Linhas)
            ids << l.Identificador;
    if (ids.isEmpty())
        return true;
    try {
        TnTransacao tr(Con());
        // A set, because several lines may share a reconciliation and it must be undone once.
        // Undoing is by whole reconciliation: if lines A and B were saved together, asking for A
        // frees B as well. Identifiers that were never reconciled are passed over.
        QSet<int> ligacoes;
        for (const QString &id : ids) {
            const QVariant lig =
                nDMSQLDataSet::PegarValorCampo(L("FPRCBLIGACAOEX"), L("CODIGOLIGACAO"),
                                               L("CODIGOCONTA = ? and IDEXTRATO = ?"), {CodigoConta, id}, &Con());
            if (!lig.isNull())
                ligacoes.insert(lig.toInt());
        }
        for (int lig : ligacoes) {
            auto cx = Nutildb::AbrirSQL(L("select CODIGOESCRIT, CODIGOCAIXA, CODIGOACERTOGERADO from FPRCBLIGACAOCX "
                                          "where CODIGOLIGACAO = ?"),
                                        {lig}, &Con());
            // The entries and generated transactions are noted before the deletes, as the rows
            // that name them are about to disappear.
            QList<QPair<int, int>> caixas, acertos;
            for (; !cx->Eof(); cx->Next()) {
                caixas << qMakePair(cx->Fields(0)->AsInteger(), cx->Fields(1)->AsInteger());
                if (!cx->Fields(2)->IsNull())
                    acertos << qMakePair(cx->Fields(0)->AsInteger(), cx->Fields(2)->AsInteger());
            }
            Nutildb::ExecutarSQLDireto(L("delete from FPRCBLIGACAOCX where CODIGOLIGACAO = ?"), {lig}, &Con());
            Nutildb::ExecutarSQLDireto(L("delete from FPRCBLIGACAOEX where CODIGOLIGACAO = ?"), {lig}, &Con());
            Nutildb::ExecutarSQLDireto(L("delete from FPRCBLIGACAO where CODIGOLIGACAO = ?"), {lig}, &Con());
            // The mark goes back to 0 without a new sum, since the entry has just lost a part.
            // Parts held by other reconciliations remain in FPRCBLIGACAOCX and are still deducted
            // when the entry is loaded.
            for (const auto &[escrit, caixa] : caixas)
                Nutildb::ExecutarSQLDireto(
                    L("update FPRCAIXA set LCTOCONCICAIXA = 0 where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
                    {escrit, caixa}, &Con());
            // Transactions that the reconciliation generated are removed with it, while entries
            // that existed before are only reopened. Each is loaded before it is deleted, and a
            // failure of either step raises an exception that keeps Commit from being reached.
            for (const auto &[escrit, acerto] : acertos) {
                TTransacao t;
                t.CodigoEscrit = escrit;
                t.CodigoTransacao = acerto;
                t.VerificarDireitos = false;
                if (!t.CarregarTransacao() || !t.Deletar())
                    throw EnException(t.TextoMensagens());
            }
        }
        tr.Commit();
    } catch (const EnException &e) {
        Mensagem(e.Message());
        return false;
    }
    return true;
}
