// The titles of a remittance and their nosso números.
#include "billing/collection/KalvoOrigemRemessa.h"

#include "billing/model/KalvoDMContaRecebida.h"

#include "framework/collection/CobrancaMensagens.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/PowerParam.h"

#include <QSet>

namespace
{
// The office's titles that are not settled, with the office, establishment, cash account and client data a
// layout writes. The client's address is its default address; a billing address, when it has one, replaces it.
const char *const kTitulos =
    "select ca.CODIGOBANCO, ca.NUMEROAGENCIA, ca.NUMEROCONTA, ca.DIGITOCONTA, ca.NUMEROCONVENIOREMESSA, "
    "ca.NUMEROCONVENIO, ca.CODIGOCEDENTE, ca.TAXAJUROCONTA, ca.TAXAMULTACONTA, ca.TARIFABANCARIA, "
    "es.TIPOINSCR, es.INSCRFEDERAL, es.NUMENDERESTAB, es.ENDERECOESTAB, es.CEPENDERESTAB, es.COMPLENDERESTAB, "
    "es.BAIRROENDERESTAB, es.SIGLAESTADO as SIGLAESTADOESCRIT, me.NOMEMUNIC as MUNICESCRIT, "
    "tl.DESCRTIPOLOGRAD, ag.DIGITOAGENCIA, pe.NOME as NOMEESCRIT, cr.CODIGOESCRIT, b.NOMEBANCO, "
    "cr.VALORCR, cr.NOSSONUMERO, cr.NUMERODCTOCR, cr.DATAVCTOCR, cr.DATAEMISSAOCR, cr.CODIGOCLIENTE, "
    "pc.TIPOINSCFEDERAL as TIPOINSCRCLI, pc.INSCFEDERAL as INSCRFEDERALCLI, pc.NOME as RAZAOSOCIALCLIENTE, "
    "tlc.DSTIPOLOGRADORO as LOGRADCLIENTE, lg.NOMELOGRADORO as ENDERECOCLIENTE, "
    "pen.NRENDERECO as NUMENDERCLIENTE, en.COMPLEMENTO as COMPLENDERCLIENTE, ba.NOMEBAIRRO as BAIRROENDERCLIENTE, "
    "en.CEP as CEPENDERCLIENTE, mc.NOMEMUNIC as NOMEMUNICCLI, mc.SIGLAESTADO as SIGLAESTADOCLI, "
    "cc.LOGRADCOBRANCA, cc.ENDERECOCOBRANCA, cc.NUMENDERCOBRANCA, cc.COMPLENDERCOBRANCA, "
    "cc.BAIRROENDERCOBRANCA, cc.CEPENDERCOBRANCA, mb.NOMEMUNIC as NOMEMUNICCOB, mb.SIGLAESTADO as SIGLAESTADOCOB, "
    "e.CODIGOESTAB as CODIGOESTABESCRIT, e.CODIGOEMPRESA as CODIGOEMPRESAESCRIT, "
    "en.CODIGOMUNICIPIO as CODIGOMUNICCLI, cc.CODIGOMUNIC as CODIGOMUNICCOB "
    "from CONTARECEBER cr "
    "join ESCRITORIO e on e.CODIGOESCRIT = cr.CODIGOESCRIT "
    "left join PESSOAFINANCEIRO pe on pe.CODIGOPESSOAFIN = cr.CODIGOESCRIT "
    "left join ESTAB es on es.CODIGOEMPRESA = e.CODIGOEMPRESA and es.CODIGOESTAB = e.CODIGOESTAB "
    "left join TIPOLOGRADOURO tl on tl.CODIGOTIPOLOGRAD = es.CODIGOTIPOLOGRAD "
    "left join MUNICIPIO me on me.SIGLAESTADO = es.SIGLAESTADO and me.CODIGOMUNIC = es.CODIGOMUNIC "
    "left join CAIXACONTA ca on ca.CODIGOCAIXACONTA = ? "
    "left join AGENCIA ag on ag.CODIGOBANCO = ca.CODIGOBANCO and ag.NUMEROAGENCIA = ca.NUMEROAGENCIA "
    "left join BANCO b on b.CODIGOBANCO = ca.CODIGOBANCO "
    "join PESSOAFINANCEIRO pc on pc.CODIGOPESSOAFIN = cr.CODIGOCLIENTE "
    "left join PESSOAENDERECO pen on pen.CODIGOPESSOAFIN = cr.CODIGOCLIENTE and pen.PADRAO = 1 "
    "left join ENDERECO en on en.CODIGOENDERECO = pen.CODIGOENDERECO "
    "left join LOGRADORO lg on lg.CODIGOLOGRADORO = en.CODIGOLOGRADORO "
    "left join TIPOLOGRADORO tlc on tlc.CODIGOTIPOLOGRADORO = lg.CODIGOTIPOLOGRADORO "
    "left join BAIRRO ba on ba.CODIGOBAIRRO = en.CODIGOBAIRRO "
    "left join MUNICIPIO mc on mc.CODIGOMUNICIPIO = en.CODIGOMUNICIPIO "
    "left join CLIENTECOBRANCA cc on cc.CODIGOCLIENTE = cr.CODIGOCLIENTE "
    "left join MUNICIPIO mb on mb.CODIGOMUNICIPIO = cc.CODIGOMUNIC "
    "where cr.CODIGOESCRIT = ? and cr.STATUSCR <> 3";

// What the missing-data question names, in its order: the office's establishment and company, the account's
// bank and agency, the payer's municipality and state (of the address the file carries).
struct TnFalta {
    // One entry of the question: the text shown to the user, and a test that answers true when the
    // current record lacks that datum.
    const char *texto;
    bool (*falta)(const TnClientDataSet &t);
};
// Null and blank count alike as missing. Null is common here, since the account, agency,
// establishment and address tables come through left joins and leave their fields null when no row
// matches.
bool Nulo(const TnClientDataSet &t, const char *campo)
{
    const TnField *f = t.FieldByName(L(campo));
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}
// A filled street type in the billing address decides that the billing address is used. Gerar
// makes the same test when it fills the client's fields; the two must stay equal, or the question
// would check one address and the file carry the other.
bool Cobranca(const TnClientDataSet &t)
{
    return !t.FieldByName(L("LOGRADCOBRANCA"))->AsString().trimmed().isEmpty();
}
// The position of the entries has a meaning: those from kFaltasCliente on belong to the payer and
// cause the client to be listed by name. An entry for the office or the account goes before them,
// and kFaltasCliente then moves up with it.
const TnFalta kFaltas[] = {
    {"Código da Filial em Escritório", [](const TnClientDataSet &t) { return Nulo(t, "CODIGOESTABESCRIT"); }},
    {"Codigo da Empresa em Escritório", [](const TnClientDataSet &t) { return Nulo(t, "CODIGOEMPRESAESCRIT"); }},
    {"Código do Banco em Contas a Receber", [](const TnClientDataSet &t) { return Nulo(t, "CODIGOBANCO"); }},
    {"Número da Agência em Contas a Receber", [](const TnClientDataSet &t) { return Nulo(t, "NUMEROAGENCIA"); }},
    {"Código do Município em Cliente",
     [](const TnClientDataSet &t) { return Nulo(t, Cobranca(t) ? "CODIGOMUNICCOB" : "CODIGOMUNICCLI"); }},
    {"Sigla do Estado em Cliente",
     [](const TnClientDataSet &t) { return Nulo(t, Cobranca(t) ? "SIGLAESTADOCOB" : "SIGLAESTADOCLI"); }},
};
constexpr int kFaltasCliente = 4; // from this entry on, the payer's data

// Cutting to nine characters keeps the number inside an int: the largest is 999999999, below the
// limit of 2147483647, while a tenth digit could pass it and make toInt return 0. A house number
// that yields no digits gives 0.
int Inteiro(const QString &texto)
{
    return Nutil::LimparStrToInteger(texto, L("0")).left(9).toInt();
}

} // namespace

// The callback is optional; with none set, the message is dropped and the generation continues.
void TnOrigemRemessa::Mostrar(int tipo, const QString &texto)
{
    if (ExibirMensagem)
        ExibirMensagem(tipo, texto);
}

// Reads the parameters and the account, works out the base of the nosso número, selects the open
// titles, asks about missing data and then writes one record per title. The base and FProximo must
// be ready before the loop, since NossoNumeroTitulo and NovoNossoNumero depend on them.
void TnOrigemRemessa::Gerar()
{
    TnpqPowerParam &p = *Panel();
    FCodigoEscrit = p.Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    FEmissaoBoleto = p.Param(L("pEmissaoBoleto")).GetAsString().trimmed();
    // Blank or non-numeric text converts to 0, which the next test raises to 1.
    FProximo = p.Param(L("pNossoNumero")).GetAsString().trimmed().toLongLong();
    if (FProximo < 1)
        FProximo = 1; // the first number is never 0 ("0" means a title without number)
    FCodigoCaixaConta = p.Param(L("pContaCaixa")).GetAsIntegerDef(0);
    FCarteira = p.Param(L("pCarteira")).GetAsIntegerDef(0);
    const bool filtrarCliente = p.Param(L("pFiltrarCliente")).GetAsIntegerDef(0) == 1;

    // The order of the columns is the order of the indexes used below: 0 bank, 1 agreement, 2
    // agency, 3 account, 4 beneficiary code, 5 post, 6 account digit. A new column belongs at the
    // end, or the indexes shift.
    const QVariant conta = nDMSQLDataSet::PegarValorCampo(
        L("CAIXACONTA"),
        L("CODIGOBANCO,NUMEROCONVENIO,NUMEROAGENCIA,NUMEROCONTA,CODIGOCEDENTE,POSTOBENEFICIARIO,DIGITOCONTA"),
        L("CODIGOCAIXACONTA = ?"), {FCodigoCaixaConta});
    const QVariantList c = conta.toList();
    FCodigoBanco = c.value(0).toInt();
    // Reading past the end of the list gives a null value, so a lookup that brings no list back
    // stops here with the same message as an account without an agreement number.
    if (c.value(1).isNull() || c.value(1).toString().trimmed().isEmpty())
        throw EnException(Zrconsts::KalvoSRemessaConvenio);
    FConvenio = c.value(1).toString().trimmed();
    const QString agencia = Nutil::PreencherEsquerda(c.value(2).toString(), 4, u'0');
    // Each bank builds the nosso número on a different base, which GerarNossoNumero later receives
    // together with the title's number. Banks without a case use the agreement number.
    switch (FCodigoBanco) {
    case 237:
        FBaseNossoNumero = QString::number(FCarteira);
        break;
    case 341:
        // Agency in 4 positions, account in 5 and portfolio in 3. Agency 123, account 4567 and
        // portfolio 9 give "0123" + "04567" + "009", that is "012304567009".
        FBaseNossoNumero = agencia + Nutil::PreencherEsquerda(c.value(3).toString(), 5, u'0') +
                           Nutil::PreencherEsquerda(QString::number(FCarteira), 3, u'0');
        break;
    case 389:
        FBaseNossoNumero = agencia;
        break;
    // The beneficiary code may be stored with punctuation, so only its digits are kept before the
    // padding to 10: "12.345-6" becomes "0000123456", and with agency 123 the base is
    // "01230000123456".
    case 756: {
        QString cedente;
        for (QChar ch : c.value(4).toString())
            if (ch.isDigit())
                cedente += ch;
        FBaseNossoNumero = agencia + Nutil::PreencherEsquerda(cedente, 10, u'0');
        break;
    }
    // The base has 4 positions of agency, 2 of post and 5 of beneficiary code. Agency 123, post 7
    // and code 12345 give "01230712345".
    case 748: {
        // The beneficiary's post, when the bank prints it; the agency's digit otherwise.
        QString posto = c.value(5).toString().trimmed();
        const bool postoDoBanco =
            nDMSQLDataSet::PegarValorCampo(L("BANCO"), L("POSTOBENEFICIARIO"), L("CODIGOBANCO = ?"), {FCodigoBanco})
                .toString()
                .trimmed() == L("1");
        if (posto.isEmpty() || !postoDoBanco)
            posto =
                nDMSQLDataSet::PegarValorCampo(L("AGENCIA"), L("DIGITOAGENCIA"),
                                               L("CODIGOBANCO = ? and NUMEROAGENCIA = ?"), {FCodigoBanco, c.value(2)})
                    .toString()
                    .trimmed();
        FBaseNossoNumero = agencia + Nutil::PreencherEsquerda(posto, 2, u'0') +
                           Nutil::PreencherEsquerda(c.value(4).toString().trimmed().left(5), 5, u'0');
        break;
    }
    case 85:
        FBaseNossoNumero = c.value(3).toString().trimmed() + c.value(6).toString().trimmed();
        break;
    default:
        FBaseNossoNumero = FConvenio;
    }

    QString sql = L(kTitulos);
    // The values follow the order of the question marks in the text: the account's is in the join,
    // before the office's in the where clause. Each filter below adds its condition and its value
    // in the same step to keep that order.
    QVariantList params{FCodigoCaixaConta, FCodigoEscrit};
    // Keeps the titles of clients that have a service contract with this office tied to the chosen
    // cash account. It uses exists and not a join, so a client with two such contracts does not
    // bring each title twice.
    if (filtrarCliente) {
        sql += L(" and exists (select 1 from SERVICOCONTRATO sc where sc.CODIGOESCRIT = cr.CODIGOESCRIT "
                 "and sc.CODIGOCLIENTE = cr.CODIGOCLIENTE and sc.CODIGOCAIXACONTA = ?)");
        params << FCodigoCaixaConta;
    }
    const QString serie = p.Param(L("pSerieNS")).GetAsString().trimmed();
    if (!serie.isEmpty()) {
        sql += L(" and cr.SERIENS = ?");
        params << serie;
    }
    const QString notaIni = p.Param(L("pNotaInicial")).GetAsString().trimmed();
    const QString notaFim = p.Param(L("pNotaFinal")).GetAsString().trimmed();
    // The two note limits work independently: only the first typed means from that note on, only
    // the last means up to it.
    if (!notaIni.isEmpty()) {
        sql += L(" and cr.NUMERONS >= ?");
        params << notaIni.toInt();
    }
    if (!notaFim.isEmpty()) {
        sql += L(" and cr.NUMERONS <= ?");
        params << notaFim.toInt();
    }
    const QString dctoIni = p.Param(L("pNumeroDctoInicial")).GetAsString().trimmed();
    const QString dctoFim = p.Param(L("pNumeroDctoFinal")).GetAsString().trimmed();
    // Unlike the notes, the document interval applies only when both ends are typed; with a single
    // end it is left out and all documents pass.
    if (!dctoIni.isEmpty() && !dctoFim.isEmpty()) {
        sql += L(" and cr.NUMERODCTOCR between ? and ?");
        params << dctoIni << dctoFim;
    }
    sql += L(" order by cr.NUMERODCTOCR");
    const Nutildb::TnSQLResult t = Nutildb::AbrirSQL(sql, params);
    // Asked before the loop, because NossoNumeroTitulo may write new numbers to the titles. A user
    // who cancels here leaves with nothing changed by this method.
    VerificarDadosFaltantes(*t);

    // Answers given in an earlier generation must not carry over: -1 means that the question about
    // titles already numbered has not been answered, and the notice about titles without a number
    // may appear once again.
    FResposta = -1;
    FAvisarSemNumero = true;
    int seq = 1;
    QSet<QString> cepAvisado;
    for (t->First(); !t->Eof(); t->Next()) {
        auto s = [&](const char *campo) { return t->FieldByName(L(campo))->AsString(); };
        auto v = [&](const char *campo) { return t->FieldByName(L(campo))->Value(); };
        const QString nosso = NossoNumeroTitulo(*t);
        // An empty number means that the title stays out of the file. The test comes before the
        // first SetValor, so no half-filled record is left, and before ++seq, so the sequence has
        // no gap: if the second of three titles is skipped, the others get 1 and 2.
        if (nosso.isEmpty())
            continue;
        SetValor(L("CodigoBanco"), v("CODIGOBANCO"));
        SetValor(L("TipoInscr"), v("TIPOINSCR"));
        SetValor(L("InscrFederal"), v("INSCRFEDERAL"));
        SetValor(L("NumeroAgencia"), v("NUMEROAGENCIA"));
        SetValor(L("NumeroConta"), v("NUMEROCONTA"));
        SetValor(L("DigitoConta"), v("DIGITOCONTA"));
        SetValor(L("NumeroConvenio"), v("NUMEROCONVENIO"));
        SetValor(L("NumeroConvenioRem"), v("NUMEROCONVENIOREMESSA"));
        SetValor(L("DigitoAgencia"), v("DIGITOAGENCIA"));
        SetValor(L("NomeEscrit"), v("NOMEESCRIT"));
        SetValor(L("LogradEscrit"), s("DESCRTIPOLOGRAD").left(4));
        SetValor(L("NumEnderEscrit"), Inteiro(s("NUMENDERESTAB")));
        SetValor(L("EnderecoEscrit"), s("ENDERECOESTAB").left(40));
        SetValor(L("CepEnderEscrit"), v("CEPENDERESTAB"));
        SetValor(L("ComplEnderEscrit"), s("COMPLENDERESTAB").left(20));
        SetValor(L("BairroEnderEscrit"), s("BAIRROENDERESTAB").left(30));
        SetValor(L("CodigoEscrit"), v("CODIGOESCRIT"));
        // A partly received title is sent for what is still open.
        SetValor(L("ValorCR"),
                 KalvoContaRecebida::ValorEmAberto(t->FieldByName(L("CODIGOESCRIT"))->AsInteger(), s("NUMERODCTOCR"),
                                                   t->FieldByName(L("VALORCR"))->AsDecimal())
                     .ToVariant());
        SetValor(L("NossoNumero"), nosso);
        SetValor(L("NomeBanco"), s("NOMEBANCO").left(30));
        SetValor(L("SeqRegLote"), seq);
        SetValor(L("NumeroDctoCR"), v("NUMERODCTOCR"));
        SetValor(L("DataVctoCR"), v("DATAVCTOCR"));
        SetValor(L("DataEmissaoCR"), v("DATAEMISSAOCR"));
        SetValor(L("TaxaJuroConta"), v("TAXAJUROCONTA"));
        SetValor(L("TaxaMultaConta"), v("TAXAMULTACONTA"));
        SetValor(L("TipoInscrCli"), v("TIPOINSCRCLI"));
        SetValor(L("InscrFederalCli"), v("INSCRFEDERALCLI"));
        SetValor(L("RazaoSocialCliente"), s("RAZAOSOCIALCLIENTE").left(50));
        SetValor(L("TarifaBancaria"), v("TARIFABANCARIA"));
        SetValor(L("DescontoConta"), 0);
        SetValor(L("CodigoCliente"), v("CODIGOCLIENTE"));
        SetValor(L("CodigoCaixaConta"), FCodigoCaixaConta);
        SetValor(L("CodigoCedente"), v("CODIGOCEDENTE"));
        SetValor(L("SiglaEstadoEscrit"), v("SIGLAESTADOESCRIT"));
        SetValor(L("MunicEscrit"), s("MUNICESCRIT").left(30));
        // The choice is made once for the whole address. If the billing street type is filled,
        // every address field comes from the billing address, even those blank in it, so that
        // parts of two addresses are never mixed.
        const bool cobranca = !s("LOGRADCOBRANCA").trimmed().isEmpty();
        auto end = [&](const char *cob, const char *cli) { return cobranca ? s(cob) : s(cli); };
        SetValor(L("LogradCliente"), end("LOGRADCOBRANCA", "LOGRADCLIENTE").left(4));
        SetValor(L("EnderecoCliente"), end("ENDERECOCOBRANCA", "ENDERECOCLIENTE").left(40));
        SetValor(L("NumEnderCliente"), Inteiro(end("NUMENDERCOBRANCA", "NUMENDERCLIENTE")));
        SetValor(L("ComplEnderCliente"), end("COMPLENDERCOBRANCA", "COMPLENDERCLIENTE").left(20));
        SetValor(L("BairroEnderCliente"), end("BAIRROENDERCOBRANCA", "BAIRROENDERCLIENTE").left(30));
        const QString cep = end("CEPENDERCOBRANCA", "CEPENDERCLIENTE");
        SetValor(L("CEPEnderCliente"), cep);
        SetValor(L("NomeMunic"), end("NOMEMUNICCOB", "NOMEMUNICCLI").left(35));
        SetValor(L("SiglaEstado"), end("SIGLAESTADOCOB", "SIGLAESTADOCLI"));
        // A true answer is the one that leads to the warning. The title is still sent; the warning
        // is given once per client, because the text holding the client's code and name is the key
        // of the set.
        if (Nutil::ValidarCEP(cep)) {
            const QString aviso = L("Pessoa %1 - %2, com campo CEP informado incompleto. Favor verificar!")
                                      .arg(s("CODIGOCLIENTE"), s("RAZAOSOCIALCLIENTE"));
            if (!cepAvisado.contains(aviso)) {
                cepAvisado.insert(aviso);
                Mostrar(4, aviso);
            }
        }
        Adicionar(false);
        ++seq;
    }
}

// Goes through all the titles, gathers which data are missing in at least one of them, and asks a
// single question. It returns quietly when nothing is missing. It leaves the data set at its end,
// so the caller has to go back to the first record, as Gerar's loop does.
void TnOrigemRemessa::VerificarDadosFaltantes(TnClientDataSet &titulos)
{
    constexpr int n = int(std::size(kFaltas));
    bool falta[n] = {};
    QStringList pagadores;
    if (titulos.IsEmpty())
        std::fill(falta, falta + n, true); // nothing to check against: everything is named
    for (titulos.First(); !titulos.Eof(); titulos.Next()) {
        bool semEndereco = false;
        // A datum is marked once however many titles lack it, while the payer's name is collected
        // only for the entries from kFaltasCliente on. Office and account gaps would repeat on
        // each title and say nothing about the client.
        for (int i = 0; i < n; ++i)
            if (kFaltas[i].falta(titulos)) {
                falta[i] = true;
                semEndereco = semEndereco || i >= kFaltasCliente;
            }
        const QString pagador = L("Pessoa %1 - %2")
                                    .arg(titulos.FieldByName(L("CODIGOCLIENTE"))->AsString(),
                                         titulos.FieldByName(L("RAZAOSOCIALCLIENTE"))->AsString().trimmed());
        // A client with several titles is listed once.
        if (semEndereco && !pagadores.contains(pagador))
            pagadores << pagador;
    }
    QString linhas;
    for (int i = 0; i < n; ++i)
        if (falta[i])
            linhas += L(kFaltas[i].texto) + L("\r\n");
    if (linhas.isEmpty())
        return;
    if (!pagadores.isEmpty())
        linhas += L("\r\nClientes sem município ou estado no endereço:\r\n") + pagadores.join(L("\r\n")) + L("\r\n");
    const int r = Ndialogs::nMessageDlg(L("As informações abaixo estão faltando. O arquivo pode não ser gerado "
                                          "corretamente.\r\nDeseja continuar?\r\n\r\n") +
                                            linhas,
                                        mtWarning, {L("Ok"), L("Cancelar")});
    // The answer is the index of the button, so 0 is "Ok". Anything else aborts the generation
    // before a record is written.
    if (r != 0)
        throw EnAbort();
}

// Decides the number a title goes out with: a new one, the one it has, or an empty text that tells
// Gerar to skip it. A null field is read as "0", the mark of a title without a number.
QString TnOrigemRemessa::NossoNumeroTitulo(const TnClientDataSet &titulo)
{
    const TnField *campo = titulo.FieldByName(L("NOSSONUMERO"));
    const QString t = campo->IsNull() ? L("0") : campo->AsString().trimmed();
    const QString banco = Nutil::PreencherEsquerda(QString::number(FCodigoBanco), 3, u'0');
    const QString dcto = titulo.FieldByName(L("NUMERODCTOCR"))->AsString();
    // Used where the title keeps its number. For Sigcb the stored number goes as it is; for the
    // others it is combined with the bank, base and portfolio, just as NovoNossoNumero does with a
    // new one.
    auto existente = [&] {
        return Sigcb() ? t : Ncobranca::GerarNossoNumero(banco, FBaseNossoNumero, t, false, FCarteira);
    };
    // "1" means that the bank issues the boleto, so a title without a number can be given one
    // here. In the other modes the boleto should already carry its number, and none is created.
    if (FEmissaoBoleto == L("1")) {
        if (t == L("0"))
            return NovoNossoNumero(titulo);
        // The answers are 0 yes, 1 yes to all, 2 no and 3 no to all. Since 1 and 3 stay in
        // FResposta, they settle the remaining titles; after 0 or 2 the question returns at the
        // next numbered title.
        if (FResposta != 1 && FResposta != 3)
            FResposta = Ndialogs::nMessageDlg(L("Conta: ") + dcto + L("\r\n") + Zrconsts::KalvoSRemessaBoletoEmitido,
                                              mtWarning, {L("Sim"), L("Sim Todos"), L("Não"), L("Não Todos")});
        if (FResposta == 0 || FResposta == 1)
            return NovoNossoNumero(titulo);
        return existente();
    }
    if (t == L("0")) {
        // The explanation appears once per generation, ahead of the first title concerned; after
        // it each skipped title adds just its document number. Three such titles give one
        // explanation and three numbers.
        if (FAvisarSemNumero) {
            Mostrar(1, Zrconsts::KalvoSRemessaBoletoNaoEmitido);
            FAvisarSemNumero = false;
        }
        Mostrar(4, dcto);
        return QString();
    }
    return existente();
}

// Gives the title the next free number of the account, writes it to CONTARECEBER and returns it in
// the form the file needs. It changes the database, so it is called only when a new number is
// really wanted.
QString TnOrigemRemessa::NovoNossoNumero(const TnClientDataSet &titulo)
{
    const QString dcto = titulo.FieldByName(L("NUMERODCTOCR"))->AsString();
    // The number is taken and written in the run's transaction; the unique index of the account's numbers
    // refuses a number another user took first, and the next free one is tried.
    const qint64 numero = nDMSQLDataSet::nProximoCodigoSeguro(
        L("CONTARECEBER"), L("NOSSONUMERO"), L("CODIGOCAIXACONTA = ?"), {FCodigoCaixaConta},
        [&](qint64 codigo) {
            // The account is written with the number because the numbers are searched per account;
            // without it, this title's number would not be found among those in use. The bar code
            // is emptied so that none made for the earlier number stays beside the new one.
            Nutildb::ExecutarSQLDireto(L("update CONTARECEBER set NOSSONUMERO = ?, CODIGOCAIXACONTA = ?, "
                                         "CODIGOBARRA = null where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                       {codigo, FCodigoCaixaConta, FCodigoEscrit, dcto});
        },
        {.low = FProximo});
    // The next search starts after the number just taken. Starting from 120 with 120 and 121 in
    // use, the title gets 122 and the following one is tried from 123.
    FProximo = numero + 1;
    if (Sigcb())
        return QString::number(numero);
    const QString banco = Nutil::PreencherEsquerda(QString::number(FCodigoBanco), 3, u'0');
    return Ncobranca::GerarNossoNumero(banco, FBaseNossoNumero, QString::number(numero), false, FCarteira);
}
