// The titles and payer addresses of the boleto processes.
#include "billing/collection/KalvoBoletoSelecao.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/FilterInterval.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <optional>
#include <utility>
#include <vector>

namespace KalvoBoleto
{

namespace
{
// The panel's whole number, or nothing when blank; a text that is not a number is refused.
std::optional<qint64> Inteiro(TnDMPowerParam &p, const char *alias)
{
    // The item may be missing from the panel, and that counts as blank. This lets one reader serve
    // ranges that not every process or calling report adds.
    const TnpqParamItem *item = p.npqPowerParam().ParamUnCheck(L(alias));
    const QString v = item ? item->GetAsString().trimmed() : QString();
    if (v.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // A text such as "12a" stops the run here instead of being read as 0. item cannot be null at
    // this point, because a non-empty v can only have come from it. The message shows the caption,
    // or the alias when there is none.
    if (!ok)
        throw EnException(
            L("\"%1\" não é um número (%2).").arg(v, item->Caption().isEmpty() ? L(alias) : item->Caption()));
    return n;
}

// Both limits are inclusive and a missing one is open: from 5 with no upper limit, 5 passes and 4
// does not.
bool Entre(qint64 n, const std::optional<qint64> &de, const std::optional<qint64> &ate)
{
    return (!de || n >= *de) && (!ate || n <= *ate);
}
} // namespace

// Each join hangs on the alias of the one before, with prefix "c" giving cpe, cen, clg and so on.
// PADRAO = 1 sits in the join condition because in the where clause it would drop the people
// without a default address. Two default rows for one person would repeat the outer row. Both
// arguments are pasted into the SQL as they are, so they must be names fixed in the code, not
// input. The text ends in a space so that another clause can follow.
QString JoinEndereco(const char *p, const char *codigo)
{
    return L("left join PESSOAENDERECO %1pe on %1pe.CODIGOPESSOAFIN = %2 and %1pe.PADRAO = 1 "
             "left join ENDERECO %1en on %1en.CODIGOENDERECO = %1pe.CODIGOENDERECO "
             "left join LOGRADORO %1lg on %1lg.CODIGOLOGRADORO = %1en.CODIGOLOGRADORO "
             "left join TIPOLOGRADORO %1tl on %1tl.CODIGOTIPOLOGRADORO = %1lg.CODIGOTIPOLOGRADORO "
             "left join BAIRRO %1ba on %1ba.CODIGOBAIRRO = %1en.CODIGOBAIRRO "
             "left join MUNICIPIO %1mu on %1mu.CODIGOMUNICIPIO = %1en.CODIGOMUNICIPIO ")
        .arg(L(p), L(codigo));
}

// Works only in a query that also has JoinEndereco with the same prefix. "c" and "CLI" give
// ctl.DSTIPOLOGRADORO as LOGRADCLI, the name EnderecoPagador reads, so changing a suffix means
// changing the reader too. The list has no comma at either end; the caller adds them.
QString ColunasEndereco(const char *p, const char *sufixo)
{
    return L("%1tl.DSTIPOLOGRADORO as LOGRAD%2, %1lg.NOMELOGRADORO as ENDER%2, %1pe.NRENDERECO as NUMENDER%2, "
             "%1en.COMPLEMENTO as COMPLENDER%2, %1ba.NOMEBAIRRO as BAIRRO%2, %1en.CEP as CEP%2, "
             "%1mu.NOMEMUNIC as MUNIC%2, %1mu.SIGLAESTADO as ESTADO%2")
        .arg(L(p), L(sufixo));
}

void AdicionarParametrosTitulos(TnpqPowerParam &p, std::initializer_list<int> posicoes)
{
    const std::vector<int> pos(posicoes);
    // Checked before the first Add, so a wrong list leaves the panel as it was and pos[0] to
    // pos[7] exist. The order of the positions is the order of the Add calls below.
    if (pos.size() != 8)
        throw EnException(L("AdicionarParametrosTitulos: são 8 posições."));
    p.Add({.Alias = L("pCodigoCaixaConta"),
           .Caption = L("Conta Caixa"),
           .CtrlType = ntcLink,
           .Position = pos[0],
           .Requerid = true,
           .Dicionario = L("CODIGOCAIXACONTA"),
           .Consult = L("KalvoDCCaixaConta"),
           .ConsultFields = L("CODIGOCAIXACONTA")});
    // Starts as "1", so the filter is on unless the user turns it off; SelecionarTitulos applies
    // it only for the value 1.
    p.Add({.Alias = L("pFiltroCliente"),
           .Caption = L("Filtrar Clientes"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Sim=1;Não=0"),
           .Position = pos[1],
           .Requerid = true,
           .Value = L("1"),
           .Hint = L("Se informar 'sim', serão gerados os boletos de clientes quando a Conta Caixa do processo é igual "
                     "ao do cliente.")});
    // Several clients can be picked, so the value is a text that may hold more than one code and
    // is turned into a condition by FilterInterval.
    p.Add({.Alias = L("pCodigoCliente"),
           .Caption = L("Cliente"),
           .CtrlType = ntcLink,
           .Position = pos[2],
           .Dicionario = L("CODIGOCLIENTE"),
           .Consult = L("KalvoDCCliente"),
           .ConsultFields = L("CODIGOCLIENTE"),
           .ConsultMultSelect = true});
    p.Add({.Alias = L("pSerieNS"),
           .Caption = L("Série"),
           .CtrlType = ntcLink,
           .Position = pos[3],
           .Consult = L("KalvoDCServicoNotaSerie"),
           .ConsultFields = L("SERIENS")});
    p.Add({.Alias = L("pNotaInicial"),
           .Caption = L("Número Inicial Nota"),
           .Position = pos[4],
           .Dicionario = L("DICNUMERICO")});
    p.Add({.Alias = L("pNotaFinal"),
           .Caption = L("Número Final Nota"),
           .Position = pos[5],
           .Dicionario = L("DICNUMERICO")});
    // Free text of up to 15 characters, without the numeric dictionary of the invoice numbers. The
    // pre-printed selection compares it as text, DentroDosIntervalos as a whole number.
    p.Add({.Alias = L("pNumeroDctoInicial"),
           .Caption = L("Número Inicial Documento"),
           .Position = pos[6],
           .MaxLength = 15});
    p.Add(
        {.Alias = L("pNumeroDctoFinal"), .Caption = L("Número Final Documento"), .Position = pos[7], .MaxLength = 15});
}

// Builds the query piece by piece. Each condition adds its "?" and its value in the same step, and
// the values must stay in the order of the placeholders. For the graphic boleto the rows still
// have to go through DentroDosIntervalos, because its document and instalment ranges are not in
// the SQL.
Nutildb::TnSQLResult SelecionarTitulos(TnDMPowerParam &p, int escrit, int caixa, bool preImpresso)
{
    // The payer is an inner join, so a title whose client has no PESSOAFINANCEIRO row does not
    // come out. Phone, invoice complement, address and billing address are left joins, and their
    // absence only leaves columns null.
    QString sql = L("select cr.NUMERODCTOCR, cr.CODIGOCLIENTE, cr.SERIENS, cr.NUMERONS, cr.DATAEMISSAOCR, "
                    "cr.DATAVCTOCR, cr.VALORCR, cr.NOSSONUMERO, cr.CODIGOBARRA, cr.CODIGOCAIXACONTA, "
                    "pc.INSCFEDERAL as INSCRFEDERALCLI, pc.NOME as RAZAOSOCIALCLIENTE, ") +
                  ColunasEndereco("c", "CLI") +
                  L(", cc.LOGRADCOBRANCA, cc.ENDERECOCOBRANCA, cc.NUMENDERCOBRANCA, cc.COMPLENDERCOBRANCA, "
                    "cc.BAIRROENDERCOBRANCA, cc.CEPENDERCOBRANCA, mb.NOMEMUNIC as NOMEMUNICCOB, "
                    "mb.SIGLAESTADO as SIGLAESTADOCOB, pp.DDDFONE as DDDFONECLIENTE, pp.NUMEROFONE as "
                    "NUMEROFONECLIENTE, snc.NFSENUMERO from CONTARECEBER cr "
                    "join PESSOAFINANCEIRO pc on pc.CODIGOPESSOAFIN = cr.CODIGOCLIENTE "
                    "left join PESSOA pp on pp.CODIGOPESSOA = pc.CODIGOPESSOA "
                    "left join SERVICONOTACOMPLEM snc on snc.CODIGOESCRIT = cr.CODIGOESCRIT and snc.SERIENS = "
                    "cr.SERIENS and snc.NUMERONS = cr.NUMERONS ") +
                  JoinEndereco("c", "cr.CODIGOCLIENTE") +
                  L("left join CLIENTECOBRANCA cc on cc.CODIGOCLIENTE = cr.CODIGOCLIENTE "
                    "left join MUNICIPIO mb on mb.CODIGOMUNICIPIO = cc.CODIGOMUNIC "
                    "where cr.CODIGOESCRIT = ?");
    // In SQL a null status fails this comparison as well, so such titles are left out together
    // with the settled ones.
    if (!preImpresso)
        sql += L(" and cr.STATUSCR <> 3"); // settled titles get no boleto
    QVariantList params{escrit};
    // Keeps clients that have a contract in the title's office tied to the cash account of the
    // run. With exists, a client with several such contracts still gives each title once; a join
    // would repeat it.
    if (p.Param(L("pFiltroCliente")).GetAsIntegerDef(0) == 1) {
        sql += L(" and exists (select 1 from SERVICOCONTRATO sc where sc.CODIGOESCRIT = cr.CODIGOESCRIT "
                 "and sc.CODIGOCLIENTE = cr.CODIGOCLIENTE and sc.CODIGOCAIXACONTA = ?)");
        params << caixa;
    }
    const QString clientes = p.Param(L("pCodigoCliente")).GetAsString().trimmed();
    if (!clientes.isEmpty()) {
        // The condition comes with its own values, appended right away to keep the placeholder
        // order.
        const Nutilinclusao::TnCondicaoSQL f = Nutilinclusao::FilterInterval(L("cr.CODIGOCLIENTE"), clientes);
        sql += L(" and ") + f.sql;
        params << f.params;
    }
    const QString serie = p.Param(L("pSerieNS")).GetAsString().trimmed();
    if (!serie.isEmpty()) {
        sql += L(" and cr.SERIENS = ?");
        params << serie;
    }
    // Blank is tested first because GetAsIntegerDef would turn it into 0, and a blank final number
    // would then ask for NUMERONS <= 0 instead of no limit.
    if (!p.Param(L("pNotaInicial")).IsEmpty()) {
        sql += L(" and cr.NUMERONS >= ?");
        params << p.Param(L("pNotaInicial")).GetAsIntegerDef(0);
    }
    if (!p.Param(L("pNotaFinal")).IsEmpty()) {
        sql += L(" and cr.NUMERONS <= ?");
        params << p.Param(L("pNotaFinal")).GetAsIntegerDef(0);
    }
    // A nosso-número range (set by a calling report) keeps the titles without a number too.
    for (const auto &[alias, op] : {std::pair{"pNossoNumeroInicial", ">="}, std::pair{"pNossoNumeroFinal", "<="}}) {
        // Absent or blank limits add nothing. The operator comes from the fixed pairs above and is
        // written into the text, while the number is bound. With 100 and 200, a title numbered 150
        // or one without a number stays, and 250 goes.
        if (const std::optional<qint64> n = Inteiro(p, alias)) {
            sql += L(" and (cr.NOSSONUMERO %1 ? or cr.NOSSONUMERO is null)").arg(L(op));
            params << *n;
        }
    }
    // Left empty for the graphic boleto, which checks this range row by row as numbers. Here the
    // comparison is between texts, so a range from "1" to "2" also takes "10".
    const QString dctoIni = preImpresso ? p.Param(L("pNumeroDctoInicial")).GetAsString().trimmed() : QString();
    const QString dctoFim = preImpresso ? p.Param(L("pNumeroDctoFinal")).GetAsString().trimmed() : QString();
    if (!dctoIni.isEmpty()) {
        sql += L(" and cr.NUMERODCTOCR >= ?");
        params << dctoIni;
    }
    if (!dctoFim.isEmpty()) {
        sql += L(" and cr.NUMERODCTOCR <= ?");
        params << dctoFim;
    }
    int ordem = p.Param(L("pOrdem")).GetAsIntegerDef(0);
    if (preImpresso && ordem == 4)
        ordem = 5; // the pre-printed list has no nosso-número order; its 4 is series and invoice
    // The orders 1 to 4 and the default all end in the document number, which settles ties. The
    // default serves a blank pOrdem, the 5 set above and any other value.
    switch (ordem) {
    case 1:
        sql += L(" order by cr.CODIGOCLIENTE, cr.NUMERODCTOCR");
        break;
    case 2:
        sql += L(" order by cr.DATAEMISSAOCR, cr.NUMERODCTOCR");
        break;
    case 3:
        sql += L(" order by cr.DATAVCTOCR, cr.NUMERODCTOCR");
        break;
    case 4:
        sql += L(" order by cr.NOSSONUMERO, cr.NUMERODCTOCR");
        break;
    default:
        sql += L(" order by cr.SERIENS, cr.NUMERONS, cr.NUMERODCTOCR");
    }
    return Nutildb::AbrirSQL(sql, params);
}

// Looks at the current row only and does not move the set, so the caller calls it once per title.
// A range text that is not a number raises the exception of Inteiro.
bool DentroDosIntervalos(TnDMPowerParam &p, const TnClientDataSet &t)
{
    const QString dcto = t.FieldByName(L("NUMERODCTOCR"))->AsString().trimmed();
    const std::optional<qint64> dctoIni = Inteiro(p, "pNumeroDctoInicial");
    const std::optional<qint64> dctoFim = Inteiro(p, "pNumeroDctoFinal");
    // With a series chosen on the panel the document range is ignored and only the instalment
    // range can still refuse the title.
    if ((dctoIni || dctoFim) && p.Param(L("pSerieNS")).GetAsString().trimmed().isEmpty()) {
        bool numero = false;
        const qint64 n = dcto.toLongLong(&numero);
        // For a range of 10 to 20, "15" without a series passes; "15-1" is refused because it is
        // not a whole number, and "15" with a series is refused too. numero is tested first
        // because a failed conversion leaves n at 0, which could fall inside an open range.
        if (!numero || !t.FieldByName(L("SERIENS"))->AsString().trimmed().isEmpty() || !Entre(n, dctoIni, dctoFim))
            return false;
    }
    const std::optional<qint64> parcelaIni = Inteiro(p, "pParcelaInicial");
    const std::optional<qint64> parcelaFim = Inteiro(p, "pParcelaFinal");
    if (parcelaIni || parcelaFim) {
        // "123-2" is instalment 2. "123" counts as 0, and so does a tail that is not a number, as
        // in "123-A". Instalment 0 passes when only a final limit is given and is refused by an
        // initial limit of 1.
        const qsizetype traco = dcto.indexOf(u'-');
        const qint64 parcela = traco < 0 ? 0 : dcto.mid(traco + 1).toLongLong();
        if (!Entre(parcela, parcelaIni, parcelaFim))
            return false;
    }
    return true;
}

void ValidarBanco(TnDMPowerParam &p, int banco)
{
    // The item may not exist on the panel, which is treated like a blank list.
    const TnpqParamItem *item = p.npqPowerParam().ParamUnCheck(L("pBancoValidar"));
    const QString bancos = item ? item->GetAsString().trimmed() : QString();
    if (bancos.isEmpty())
        return;
    for (const QString &b : bancos.split(u';', Qt::SkipEmptyParts)) {
        bool ok = false;
        // The codes are compared as numbers, so "001" matches bank 1, and empty pieces as in
        // "1;33;" are skipped. Without ok, a piece that is not a number would convert to 0 and
        // match a bank of 0.
        if (b.trimmed().toInt(&ok) == banco && ok)
            return;
    }
    // Only a warning: nothing is thrown or returned, and the caller goes on with the run.
    p.MsgTree(tmAviso, L("Conta informada não confere com o banco do Leiaute!!"));
}

QString TnDadosEscrit::MontarEndereco() const
{
    if (!TemEndereco)
        return QString();
    // Since blank parts are skipped at each level, no separator is left hanging: without district
    // and state the result is "Rua Brasil 100 - Curitiba".
    const QString a = Juntar({EnderecoTipoLogradouro, EnderecoLogradouro, EnderecoNumero, EnderecoComplemento}, L(" "));
    return Juntar({Juntar({a, EnderecoBairro}, L(", ")), Juntar({Municipio, Estado}, L("/"))}, L(" - "));
}

TnDadosEscrit PegarDadosEscrit(int escrit)
{
    // The office is looked up as a person under its own code, for the name and for the default
    // address. The epe alias is the one JoinEndereco makes from the prefix "e". The left joins
    // keep the office row even when person, establishment or address is missing.
    const Nutildb::TnSQLResult e = Nutildb::AbrirSQL(
        L("select pf.NOME, es.INSCRFEDERAL, epe.CODIGOENDERECO, ") + ColunasEndereco("e", "ESC") +
            L(" from ESCRITORIO o left join PESSOAFINANCEIRO pf on pf.CODIGOPESSOAFIN = o.CODIGOESCRIT "
              "left join ESTAB es on es.CODIGOEMPRESA = o.CODIGOEMPRESA and es.CODIGOESTAB = o.CODIGOESTAB ") +
            JoinEndereco("e", "o.CODIGOESCRIT") + L("where o.CODIGOESCRIT = ?"),
        {escrit});
    e->First();
    TnDadosEscrit d;
    d.Codigo = escrit;
    // An unknown office comes back with only its code filled and TemEndereco false, so
    // MontarEndereco gives an empty text.
    if (e->Eof())
        return d;
    auto s = [&](const char *campo) { return e->FieldByName(L(campo))->AsString().trimmed(); };
    d.Nome = s("NOME");
    d.InscricaoFederal = s("INSCRFEDERAL");
    // The address code is null when the left join found no default address; that alone decides
    // whether the establishment is consulted below.
    d.TemEndereco = !e->FieldByName(L("CODIGOENDERECO"))->IsNull();
    d.EnderecoTipoLogradouro = s("LOGRADESC");
    d.EnderecoLogradouro = s("ENDERESC");
    d.EnderecoNumero = s("NUMENDERESC");
    d.EnderecoComplemento = s("COMPLENDERESC");
    d.EnderecoBairro = s("BAIRROESC");
    d.Municipio = s("MUNICESC");
    d.Estado = s("ESTADOESC");
    if (!d.TemEndereco) {
        // An office without an address of its own is where its establishment is (the address its register keeps).
        const Nutildb::TnSQLResult es = Nutildb::AbrirSQL(
            L("select es.ENDERECOESTAB, es.NUMENDERESTAB, es.COMPLENDERESTAB, es.BAIRROENDERESTAB, es.SIGLAESTADO, "
              "tl.DESCRTIPOLOGRAD, m.NOMEMUNIC from ESCRITORIO o join ESTAB es on es.CODIGOEMPRESA = "
              "o.CODIGOEMPRESA and es.CODIGOESTAB = o.CODIGOESTAB left join TIPOLOGRADOURO tl on "
              "tl.CODIGOTIPOLOGRAD = es.CODIGOTIPOLOGRAD left join MUNICIPIO m on m.SIGLAESTADO = es.SIGLAESTADO "
              "and m.CODIGOMUNIC = es.CODIGOMUNIC where o.CODIGOESCRIT = ?"),
            {escrit});
        es->First();
        // Without a street in the register the fields stay as they were and TemEndereco stays
        // false.
        if (!es->Eof() && !es->FieldByName(L("ENDERECOESTAB"))->AsString().trimmed().isEmpty()) {
            auto t = [&](const char *campo) { return es->FieldByName(L(campo))->AsString().trimmed(); };
            // Must be set along with the fields, because MontarEndereco prints nothing while it is
            // false.
            d.TemEndereco = true;
            d.EnderecoTipoLogradouro = t("DESCRTIPOLOGRAD");
            d.EnderecoLogradouro = t("ENDERECOESTAB");
            d.EnderecoNumero = t("NUMENDERESTAB");
            d.EnderecoComplemento = t("COMPLENDERESTAB");
            d.EnderecoBairro = t("BAIRROENDERESTAB");
            d.Municipio = t("NOMEMUNIC");
            d.Estado = t("SIGLAESTADO");
        }
    }
    return d;
}

TnEnderecoPagador EnderecoPagador(const TnClientDataSet &t)
{
    auto s = [&](const char *campo) { return t.FieldByName(L(campo))->AsString().trimmed(); };
    TnEnderecoPagador e;
    // The phone goes only with the client's own address. With an area code it reads "(11)
    // 5550100", without one just "5550100".
    if (s("ENDERECOCOBRANCA").isEmpty() && !s("NUMEROFONECLIENTE").isEmpty())
        e.Fone = s("DDDFONECLIENTE").isEmpty() ? s("NUMEROFONECLIENTE")
                                               : L("(%1) %2").arg(s("DDDFONECLIENTE"), s("NUMEROFONECLIENTE"));
    // The street of the billing address decides for the whole block: once it is filled, city and
    // postal code also come from the billing columns, even if blank, and are not mixed with the
    // client's own.
    if (!s("ENDERECOCOBRANCA").isEmpty()) {
        // A blank or zero number prints as "SN".
        const QString num = s("NUMENDERCOBRANCA").toLongLong() == 0 ? L("SN") : s("NUMENDERCOBRANCA");
        e.Endereco = Juntar({s("LOGRADCOBRANCA"), s("ENDERECOCOBRANCA"), num, s("COMPLENDERCOBRANCA")}, L(" "));
        e.Endereco = Juntar({e.Endereco, s("BAIRROENDERCOBRANCA")}, L(", "));
        e.Municipio = Juntar({s("NOMEMUNICCOB"), s("SIGLAESTADOCOB")}, L("/"));
        e.Cep = s("CEPENDERCOBRANCA");
    } else {
        // Unlike the billing number, only a blank becomes "SN" here; a stored "0" is printed as it
        // is.
        const QString num = s("NUMENDERCLI").isEmpty() ? L("SN") : s("NUMENDERCLI");
        // Joined in two steps because the separators differ: spaces inside the street line, then a
        // comma before the district, as in "Rua Brasil 100, Centro".
        e.Endereco = Juntar({s("LOGRADCLI"), s("ENDERCLI"), num, s("COMPLENDERCLI")}, L(" "));
        e.Endereco = Juntar({e.Endereco, s("BAIRROCLI")}, L(", "));
        e.Municipio = Juntar({s("MUNICCLI"), s("ESTADOCLI")}, L("/"));
        e.Cep = s("CEPCLI");
    }
    return e;
}

void Imprimir(TnDMPowerParam &p, const TnDocumentoRelatorio &doc, int quantidade, const QString &classe)
{
    const QString arquivo = p.Param(L("pArquivo")).GetAsString().trimmed();
    // A file name takes precedence: the PDF is written and the viewer is not opened.
    if (!arquivo.isEmpty()) {
        doc.SalvarPDF(arquivo);
        // The file name is put in last, so a "%1" inside the path is not taken for a placeholder.
        p.MsgTree(tmSucesso, L("%1 boleto(s) gravado(s) em \"%2\".").arg(quantidade).arg(arquivo));
        return;
    }
    const QVariantMap parametros{{L("pCodigoEscrit"), p.Param(L("pCodigoEscrit")).GetAsIntegerDef(0)},
                                 {L("pCodigoCaixaConta"), p.Param(L("pCodigoCaixaConta")).GetAsIntegerDef(0)}};
    // When the viewer does not show the document the run ends with a warning that points the user
    // to the PDF parameter, not with an exception.
    if (!TnRelatorios::Instance().Mostrar(doc, parametros, classe)) {
        p.MsgTree(tmAviso, L("Sem tela para exibir os boletos: informe o arquivo PDF em \"Gravar no Arquivo PDF\"."));
        return;
    }
    p.MsgTree(tmSucesso, L("%1 boleto(s) exibido(s).").arg(quantidade));
}

} // namespace KalvoBoleto
