// "Exportação/Integração Financeiro para Fiscal": panel, loading of the office, its invoices, totals, natures and
// client companies, and the four import files of the fiscal module.
#include "billing/integration/KalvoDPExportFinFiscal.h"

#include "billing/integration/KalvoIntegracaoFiscal.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Encoding.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/ParamComum.h"

#include "framework/data/SQLText.h"
#include "framework/suite/FiscalServicos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>

using Nutil::PreencherDireita;
using Nutil::PreencherEsquerda;

namespace KalvoExportFiscal
{

// Keeps at most the last 18 characters of the cleaned number, because 18 digits always fit a
// qint64 while 19 may not. A text with nothing left after cleaning gives 0 instead of failing.
qint64 FormatarNumeroNFSE(const QString &numero)
{
    const QString d = Nutil::LimparStrToInteger(numero).right(18);
    return d.isEmpty() ? 0 : d.toLongLong();
}

// Accents, outer blanks and case are levelled first, so that "Isento", "ISENTA" and similar
// spellings all contain ISENT and come out as the one word ISENTO. Any other registration loses
// its punctuation.
QString FormatarInscricaoEstadual(const QString &inscricao)
{
    const QString t = Nutil::LimparAcentuacao(inscricao).trimmed().toUpper();
    if (t.contains(QLatin1String("ISENT")))
        return L("ISENTO");
    return Nutil::LimparStrToAlphaNumeric(t);
}

// Writes an amount with a fixed number of digits on both sides of a decimal point, zeros in front:
// 1234.5 with 11 and 2 gives "00000001234.50". An integer part that is too long throws, since
// cutting it would change the amount. A minus sign goes in front of the full width, so a negative
// value comes out one character longer.
QString Mascara(const Decimal &valor, int inteiros, int decimais)
{
    const QString t = valor.Abs().ToString(decimais);
    const qsizetype ponto = t.indexOf(u'.');
    QString inteira = ponto < 0 ? t : t.left(ponto);
    const QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    if (inteira.size() > inteiros)
        throw EnException(L("O valor %1 não cabe nos %2 dígitos do campo.").arg(t).arg(inteiros));
    if (inteira.size() < inteiros)
        inteira = QString(inteiros - inteira.size(), u'0') + inteira;
    QString r = decimais > 0 ? inteira + u'.' + fracao : inteira;
    // The sign is taken from the rounded value, so -0.004 with two decimals is written as zero
    // without a minus.
    if (valor.Round(decimais).Sign() < 0)
        r.prepend(u'-');
    return r;
}

} // namespace KalvoExportFiscal

using namespace KalvoExportFiscal;

namespace
{

QString Texto(const QString &v, int n)
{
    return PreencherDireita(v, n);
}
QString TextoSemAcento(const QString &v, int n)
{
    return Nutil::LimparAcentuacao(PreencherDireita(v, n));
}
// Numbers and codes are never cut: a longer one would name another document, client or service.
QString Num(const QString &v, int n)
{
    // Throwing here ends the export in ExportarArquivo, where the message is completed with the
    // invoice. With n = 6, "87" becomes "000087" and "1234567" is refused.
    if (v.size() > n)
        throw EnException(L("O número %1 não cabe nas %2 posições do campo.").arg(v).arg(n));
    return PreencherEsquerda(v, n, u'0');
}
QString Codigo(const QString &v, int n)
{
    if (v.size() > n)
        throw EnException(L("O código %1 não cabe nas %2 posições do campo.").arg(v).arg(n));
    return PreencherEsquerda(v, n);
}
QString Data(const QDate &d)
{
    // An invalid QDate gives an empty text, not ten characters, which would shift what follows in
    // a fixed-width line. PrimeiroVencimento therefore falls back to the issue date.
    return d.toString(L("dd/MM/yyyy"));
}

// Amount masks of the files.
QString M14(const Decimal &v)
{
    // The number in a mask's name is its full width with the point: 11 + 1 + 2 = 14 here, 10 + 1 +
    // 2 = 13 in M13. MAliq gives 2 + 1 + 4 = 7 characters for a rate, so 1.5 is written "01.5000".
    return Mascara(v, 11, 2);
}
QString M13(const Decimal &v)
{
    return Mascara(v, 10, 2);
}
QString MAliq(const Decimal &v)
{
    return Mascara(v, 2, 4);
}

} // namespace

void TKalvoDPExportFinFiscal::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7};
    m.categoria = L("110 Arquivos");
    m.caption = L("Exportação/Integração Financeiro para Fiscal");
    m.index = 1;
    d.Menus = {m};
    d.VerificaSelecao = PegarVerificaSelecao();
    nGerarActionsRecurso(list, host, L("TKalvoDPExportFinFiscal"), d, QString());
}

void TKalvoDPExportFinFiscal::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    FEhEscritSaoBento = false;
    FEhEscritFloripa = false;
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Exportação/Integração Financeiro para Fiscal"));
    const QString hintItens = L("Gerar Arquivo com os Itens da Nota");
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Requerid = true, .Dicionario = L("CODIGOESCRIT")});
    const nParamComum::TnPeriodo periodo = nParamComum::AdicionarPeriodo(p, 0, 0);
    periodo.Inicial.SetHint(L("Data Inicial"));
    periodo.Final.SetHint(L("Data Final"));
    p.Add({.Alias = L("pSerieNS"),
           .Caption = L("Série Nota"),
           .CtrlType = ntcLinkEdit,
           .Consult = L("KalvoDCServicoNotaSerie"),
           .ConsultFields = L("SERIENS"),
           .MaxLength = 4});
    p.Add({.Alias = L("pMovimento"),
           .Caption = L("Tipo Movimento"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = L("Notas Fiscais de Entrada=1;Notas Fiscais de Saída=2;"),
           .Requerid = true,
           .Hint = L("Selecione o tipo de movimento que deseja gerar")});
    p.Add({.Alias = L("GerarItensNota"),
           .Caption = L("Gerar Itens da Nota"),
           .Requerid = true,
           .Value = L("0"),
           .Dicionario = L("DicSimNao"),
           .Hint = hintItens});
    p.Add({.Alias = L("pCSTISS"),
           .Caption = L("CST ISS"),
           .Hint = L("F4 escolhe a situação tributária do ISS"),
           .Enabled = false,
           .MaxLength = 2});
    p.Add({.Alias = L("pDetalharPisCofins"),
           .Caption = L("Detalhar Pis e Cofins"),
           .Value = L("0"),
           .Dicionario = L("DicSimNao"),
           .Hint = hintItens,
           .Enabled = false});
    p.Add({.Alias = L("pNaturezaAVista"),
           .Caption = L("Natureza a Vista"),
           .Requerid = true,
           .Value = L("900201"),
           .Hint = hintItens,
           .MaxLength = 7});
    p.Add({.Alias = L("pNaturezaAPrazo"),
           .Caption = L("Natureza a Prazo"),
           .Requerid = true,
           .Value = L("900202"),
           .Hint = hintItens,
           .MaxLength = 7});
    p.Add({.Alias = L("pTipo"),
           .Caption = L("Tipo"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Arquivo para Importação=1;Integração Fiscal=2"),
           .Requerid = true,
           .Value = L("1")});
    p.Add({.Alias = L("pTrocarSerie"),
           .Caption = L("Mudar Série"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Não=0;Sim=1"),
           .Requerid = true,
           .Value = L("0")});
    p.Add({.Alias = L("pNovaSerie"), .Caption = L("Série a Exportar"), .Enabled = false, .MaxLength = 3});
    p.Add({.Alias = L("pSomenteRetencao"),
           .Caption = L("Somente Notas Fiscais com Retenção"),
           .Requerid = true,
           .Value = L("1"),
           .Dicionario = L("DicSimNao")});
    p.Add({.Alias = L("pArqDestinoNota"),
           .Caption = L("Pasta Destino"),
           .Requerid = true,
           // The program's own folder stands where the files of a Windows installation used to go ("C:\").
           .Value = QDir::homePath(),
           .Dicionario = L("DICDIRETORIO")});
    // These three parameters are the ones AtualizarEstados reads. A further parameter that
    // switches others on or off has to be added to this test, in lower case, or the panel will not
    // react to it.
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) {
        const QString a = item.Alias().toLower();
        if (a == L("ptipo") || a == L("ptrocarserie") || a == L("geraritensnota"))
            AtualizarEstados();
    };
    AdicionarBotao({.Nome = L("btnCstIss"),
                    .Caption = L("&CST ISS..."),
                    .Hint = L("Escolher a situação tributária do ISS"),
                    .Atalho = L("F4"),
                    .Habilitado = false,
                    .OnClick = [this] { DoCstIssButtonClick(); }});
}

// Sets which fields can be filled in from the three choices that govern them. Enabled and required
// change together, so a field the user cannot reach is not demanded. With pTipo 2, for example,
// the destination folder is switched off and may stay empty; without invoice items the ISS code,
// its button and the PIS/COFINS detail go off together.
void TKalvoDPExportFinFiscal::AtualizarEstados()
{
    const auto ligar = [this](const char *alias, bool ligado) {
        Param(L(alias)).SetEnabled(ligado);
        Param(L(alias)).SetRequerid(ligado);
    };
    ligar("pArqDestinoNota", Param(L("pTipo")).GetAsString().trimmed() == L("1"));
    ligar("pNovaSerie", Param(L("pTrocarSerie")).GetAsString().trimmed() == L("1"));
    const bool itens = Param(L("GerarItensNota")).GetAsString().trimmed() == L("1");
    ligar("pDetalharPisCofins", itens);
    ligar("pCSTISS", itens);
    SetBotaoHabilitado(L("btnCstIss"), itens);
}

// Applies the states once while the panel is being set up; otherwise they would agree with the
// values only after the first change.
void TKalvoDPExportFinFiscal::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    AtualizarEstados();
}

void TKalvoDPExportFinFiscal::DoCstIssButtonClick()
{
    // An empty result means that nothing was chosen, and the code already in the panel is then
    // kept.
    const QString codigo = NFiscal::SelecionarCstImposto(2);
    if (!codigo.isEmpty())
        npqPowerParam().AlterarValor(L("pCSTISS"), codigo);
}

// Text and flag are set together here, and Executar resets both at the start of a run, so
// PossuiErro tells whether FListaErro has entries.
void TKalvoDPExportFinFiscal::RegistrarErro(const QString &texto)
{
    FListaErro << texto;
    PossuiErro = true;
}

// Checks the two natures and then copies the panel into members. Executar, the queries and the
// file writer read these members, not the panel, so this has to run first; a parameter added for
// them needs its copy here.
void TKalvoDPExportFinFiscal::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    const bool arquivo = Param(L("pTipo")).GetAsString().trimmed() == L("1");
    for (const char *alias : {"pNaturezaAVista", "pNaturezaAPrazo"}) {
        const QString n = Param(L(alias)).GetAsString();
        // Four digits pass for both kinds of run, six only for the import files and seven only for
        // the integration. The initial value 900201 has six, so it is refused as soon as pTipo is
        // 2 and the user must type another nature.
        const bool ok = n.size() == 4 || (arquivo ? n.size() == 6 : n.size() == 7);
        bool numero = false;
        n.toInt(&numero);
        if (!ok || !numero)
            throw EnField(L(alias), L("Natureza inválida para este tipo de operação!"));
    }
    DataInicial = Param(L("pDataInicial")).GetAsDate();
    DataFinal = Param(L("pDataFinal")).GetAsDate();
    SerieNS = Param(L("pSerieNS")).GetAsString().trimmed();
    CodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    // Each nature is kept twice: the text goes into Nota.txt exactly as typed, with leading zeros
    // if there are any, and the number is used to look it up in CFOP.
    NaturezaAVistaTexto = Param(L("pNaturezaAVista")).GetAsString();
    NaturezaAPrazoTexto = Param(L("pNaturezaAPrazo")).GetAsString();
    NaturezaAVista = NaturezaAVistaTexto.toInt();
    NaturezaAPrazo = NaturezaAPrazoTexto.toInt();
    FTrocarSerie = Param(L("pTrocarSerie")).GetAsIntegerDef(0) == 1;
    FNovaSerie = Param(L("pNovaSerie")).GetAsString();
}

bool TKalvoDPExportFinFiscal::Movimento(const char *tipo) const
{
    // The checked movements arrive as one text of codes, 1 for incoming and 2 for outgoing
    // invoices. A plain search is enough while the codes are single digits.
    return npqPowerParam().Param(L("pMovimento")).GetAsString().contains(QLatin1String(tipo));
}

// Runs the process in a fixed order, as each step needs the one before: the office gives the
// establishment whose natures are checked, the invoices give the client companies, and both feed
// the import files or the fiscal integration. Without an establishment or without invoices the run
// ends early with a message.
void TKalvoDPExportFinFiscal::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each invoice written into the files (or into the fiscal records) is an item
    PossuiErro = false;
    FListaErro.clear();
    // Empties the invoice lists on every way out, early returns and exceptions included.
    // TKalvoIntegracaoFiscal receives this object and so has to finish its work on these lists
    // before Executar returns.
    const auto liberar = qScopeGuard([this] {
        Linhas.clear();
        ValoresRessarcDesc.clear();
    });
    FGerarItensNota = Param(L("GerarItensNota")).GetAsString().trimmed() == L("1");
    TabCtb.clear();
    GerarEscritorio();
    if (!FTemEstab) {
        MsgTree(tmErro, L("É necessário configurar Empresa/Filial para o Escritório!"));
        return;
    }
    const bool integracao = Param(L("pTipo")).GetAsString().trimmed() != L("1");
    // Natures are looked up only for the integration, since the import files carry them as typed.
    // Outgoing invoices use the office's establishment, known already; incoming ones use the
    // clients' companies, which are known only after the invoices are loaded.
    if (integracao && Movimento("2"))
        ValidarNaturezasEscrit();
    GerarNotasFiscais();
    GerarValoresRessarcDescNotas();
    if (Linhas.isEmpty()) {
        MsgTree(tmErro, L("Não foram encontradas notas fiscais neste escritório/período!"));
        return;
    }
    if (integracao && Movimento("1"))
        ValidarNaturezasEmpresas();
    if (!integracao)
        ExportarArquivo();
    else
        TKalvoIntegracaoFiscal(*this).IntegracaoFiscal();
}

// Loads the establishment behind the office. ESTAB and TIPOLOGRADOURO are inner joins, so an
// office without either yields no row and FTemEstab stays false; the person and the municipality
// may be missing. On that early return Estab keeps its former content, so FTemEstab has to be
// asked before Estab is used.
void TKalvoDPExportFinFiscal::GerarEscritorio()
{
    FTemEstab = false;
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select E.CODIGOMUNIC, E.SIGLAESTADO, O.CODIGOESCRIT, E.CODIGOEMPRESA, E.CODIGOESTAB, PF.CODIGOPESSOA, "
          "E.INSCRFEDERAL, E.NOMEESTAB, E.TIPOINSCR, T.DESCRTIPOLOGRAD, E.CODIGOATIVMUNIC, E.ENDERECOESTAB, "
          "E.NUMENDERESTAB, E.COMPLENDERESTAB, E.BAIRROENDERESTAB, E.CEPENDERESTAB, E.DDDFONE, E.NUMEROFONE, "
          "E.INSCRESTAD, E.EMAIL, E.PAGINAINTERNET, M.NOMEMUNIC "
          "from ESCRITORIO O "
          "join ESTAB E on E.CODIGOEMPRESA = O.CODIGOEMPRESA and E.CODIGOESTAB = O.CODIGOESTAB "
          "join TIPOLOGRADOURO T on T.CODIGOTIPOLOGRAD = E.CODIGOTIPOLOGRAD "
          "left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = O.CODIGOESCRIT "
          "left join MUNICIPIO M on M.SIGLAESTADO = E.SIGLAESTADO and M.CODIGOMUNIC = E.CODIGOMUNIC "
          "where O.CODIGOESCRIT = ?"),
        {CodigoEscrit});
    r->First();
    if (r->Eof())
        return;
    FTemEstab = true;
    Estab = {};
    // Columns are read by position in the select list, from 0 for CODIGOMUNIC to 21 for NOMEMUNIC.
    // A column inserted in the middle of the select shifts the numbers after it; a new one goes at
    // the end.
    Estab.CodigoMunic = r->Fields(0)->AsInteger();
    Estab.SiglaEstado = r->Fields(1)->AsString().trimmed();
    Estab.CodigoEscrit = r->Fields(2)->AsInteger();
    Estab.CodigoEmpresa = r->Fields(3)->AsInteger();
    Estab.CodigoEstab = r->Fields(4)->AsInteger();
    // The person comes from a left join; an empty QVariant keeps "no person" apart from a code 0.
    Estab.CodigoPessoa = r->Fields(5)->IsNull() ? QVariant() : QVariant(r->Fields(5)->AsInteger());
    Estab.InscrFederal = r->Fields(6)->AsString();
    Estab.NomeEstab = r->Fields(7)->AsString();
    Estab.CodigoAtivMunic = r->Fields(10)->AsString();
    Estab.NomeMunic = r->Fields(21)->AsString();
}

// Loads one line per invoice item, with the invoice, client and office settings repeated on each.
// An invoice without items still gives one line, because the item table is left joined, and
// TemItem is then false.
void TKalvoDPExportFinFiscal::GerarNotasFiscais()
{
    Linhas.clear();
    // SERVICOESCRIT is joined twice: S brings description, code and unit only for service types 1
    // and 2, T brings the type of any service. An item of type -2 thus has TipoServico -2 but an
    // empty DescrServico. Rates are also read twice, from the office settings in G and, under
    // names ending in NOTA, from the invoice in N.
    QString sql =
        L("select N.CODIGOESCRIT, N.SERIENS, N.NUMERONS, N.DATAEMISSAONS, N.VISTAPRAZO, N.VALORBRUTO, N.VALORSERVICO, "
          "N.VALORLIQUIDO, N.BASEIRRF, N.BASECSLL, N.BASEPIS, N.BASECOFINS, N.BASEISS, N.BASEINSS, N.BASEISSRETIDO, "
          "N.VALORIRRF, N.VALORCSLL, N.VALORPIS, N.VALORCOFINS, N.VALORISS, N.VALORINSS, N.VALORISSRETIDO, "
          "N.ALIQISSRETIDO, N.OBSERVNOTA, N.ALIQISS as ALIQISSNOTA, "
          "C.CODIGOEMPRESA, C.CODIGOESTAB, C.CODIGOCLIENTE, C.CODIGOPESSOA, C.RAZAOSOCIALCLIENTE, "
          "C.NOMEFANTASIACLIENTE, C.LOGRADCLIENTE, C.ENDERECOCLIENTE, C.BAIRROENDERCLIENTE, C.NUMENDERCLIENTE, "
          "C.SIGLAESTADO as SIGLAESTADOCLIENTE, C.CODIGOMUNIC as CODIGOMUNICCLIENTE, C.NUMEROFONECLIENTE, "
          "C.CEPENDERCLIENTE, C.TIPOINSCR, C.INSCRFEDERAL, C.PRODUTRURAL, C.INSCRPROD, C.INSCRESTAD, "
          "G.ALIQISS, G.ALIQIRRF, G.ALIQINSS, G.ALIQCSLL, G.ALIQPIS, G.ALIQCOFINS, "
          "coalesce(G.DEDUZIRRESSARCIMENTOS, '0') as DEDUZIRRESSARCIMENTOS, G.SOMARDESCONTOS, "
          "G.DESCRPADRAOSERVICOS, M.NOMEMUNIC, M.CODIGOESTAD, "
          "S.DESCRSERVICOESCRIT, S.CODIGOSERVICOESCRIT, S.UNIDSERVICOESCRIT, T.TIPOSERVICO, "
          "coalesce(S.INTEGRACAOFISCAL, 'O') as INTEGRACAOFISCAL, I.VALORTOTALSERVNOTAITEM, "
          "I.VALORUNITSERVNOTAITEM, I.QTDADESERVNOTAITEM, N.CANCELADANS, S.ISS, P.NFSENUMERO, I.SEQSERVNOTAITEM, "
          "N.ALIQIRRF as ALIQIRRFNOTA, N.ALIQCSLL as ALIQCSLLNOTA, N.ALIQPIS as ALIQPISNOTA, "
          "N.ALIQCOFINS as ALIQCOFINSNOTA, N.ALIQINSS as ALIQINSSNOTA "
          "from SERVICONOTA N "
          "left join SERVICONOTAITEM I on I.CODIGOESCRIT = N.CODIGOESCRIT and I.SERIENS = N.SERIENS "
          "and I.NUMERONS = N.NUMERONS "
          "left join SERVICOESCRIT S on S.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT and S.TIPOSERVICO in (1, 2) "
          "left join SERVICOESCRIT T on T.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT "
          "left join SERVICONOTACOMPLEM P on P.CODIGOESCRIT = N.CODIGOESCRIT and P.SERIENS = N.SERIENS "
          "and P.NUMERONS = N.NUMERONS "
          "join CLIENTE C on C.CODIGOCLIENTE = N.CODIGOCLIENTE "
          "join CFGESCRITORIO G on G.CODIGOESCRIT = N.CODIGOESCRIT "
          "left join MUNICIPIO M on M.SIGLAESTADO = C.SIGLAESTADO and M.CODIGOMUNIC = C.CODIGOMUNIC "
          "where N.CODIGOESCRIT = ?");
    QVariantList params{CodigoEscrit};
    if (!SerieNS.isEmpty()) {
        sql += L(" and N.SERIENS = ?");
        params << SerieNS;
    }
    // One date is enough for the filter: the open side gets a bound far in the past or the future.
    // Values are appended in the order of their question marks, so a new condition must add its
    // text and its value at the same point.
    if (DataInicial.isValid() || DataFinal.isValid()) {
        sql += L(" and N.DATAEMISSAONS between ? and ?");
        params << (DataInicial.isValid() ? DataInicial : QDate(1900, 1, 1))
               << (DataFinal.isValid() ? DataFinal : QDate(2999, 12, 31));
    }
    // The order keeps the lines of one invoice next to each other. ExportarArquivo starts a new
    // invoice when the line differs from the one before, so without this order an invoice would be
    // written several times.
    sql += L(" order by N.SERIENS, N.NUMERONS, I.SEQSERVNOTAITEM");
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    const auto s = [&r](const char *c) { return r->FieldByName(L(c))->AsString(); };
    const auto d = [&r](const char *c) { return r->FieldByName(L(c))->AsDecimal(); };
    // i turns null into 0, while v below keeps null as an empty QVariant. Use v where absence
    // matters, as with the municipality, whose null decides further down whether the invoice is
    // kept.
    const auto i = [&r](const char *c) {
        return r->FieldByName(L(c))->IsNull() ? 0 : r->FieldByName(L(c))->AsInteger();
    };
    const auto v = [&r](const char *c) {
        TnField *f = r->FieldByName(L(c));
        return f->IsNull() ? QVariant() : QVariant(f->AsInteger());
    };
    for (r->First(); !r->Eof(); r->Next()) {
        TnLinhaNotaFiscal l;
        l.CodigoEscrit = i("CODIGOESCRIT");
        l.SerieNS = s("SERIENS");
        l.NumeroNS = i("NUMERONS");
        l.DataEmissaoNS = r->FieldByName(L("DATAEMISSAONS"))->AsDate();
        l.VistaPrazo = i("VISTAPRAZO");
        l.ValorBruto = d("VALORBRUTO");
        l.ValorServico = d("VALORSERVICO");
        l.ValorLiquido = d("VALORLIQUIDO");
        l.BaseIRRF = d("BASEIRRF");
        l.BaseCSLL = d("BASECSLL");
        l.BasePIS = d("BASEPIS");
        l.BaseCOFINS = d("BASECOFINS");
        l.BaseISS = d("BASEISS");
        l.BaseINSS = d("BASEINSS");
        l.BaseISSRetido = d("BASEISSRETIDO");
        l.ValorIRRF = d("VALORIRRF");
        l.ValorCSLL = d("VALORCSLL");
        l.ValorPIS = d("VALORPIS");
        l.ValorCOFINS = d("VALORCOFINS");
        l.ValorISS = d("VALORISS");
        l.ValorINSS = d("VALORINSS");
        l.ValorISSRetido = d("VALORISSRETIDO");
        l.AliqISSRetido = d("ALIQISSRETIDO");
        l.AliqISSNota = d("ALIQISSNOTA");
        l.AliqIRRFNota = d("ALIQIRRFNOTA");
        l.AliqCSLLNota = d("ALIQCSLLNOTA");
        l.AliqPISNota = d("ALIQPISNOTA");
        l.AliqCOFINSNota = d("ALIQCOFINSNOTA");
        l.AliqINSSNota = d("ALIQINSSNOTA");
        l.ObservNota = s("OBSERVNOTA");
        l.CodigoEmpresa = i("CODIGOEMPRESA");
        l.CodigoEstab = i("CODIGOESTAB");
        l.CodigoCliente = i("CODIGOCLIENTE");
        l.CodigoPessoa = v("CODIGOPESSOA");
        l.RazaoSocial = s("RAZAOSOCIALCLIENTE");
        l.NomeFantasia = s("NOMEFANTASIACLIENTE");
        l.Lograd = s("LOGRADCLIENTE");
        l.Endereco = s("ENDERECOCLIENTE");
        l.Bairro = s("BAIRROENDERCLIENTE");
        l.NumEnder = s("NUMENDERCLIENTE");
        l.SiglaEstado = s("SIGLAESTADOCLIENTE").trimmed();
        l.CodigoMunic = v("CODIGOMUNICCLIENTE");
        l.NumeroFone = s("NUMEROFONECLIENTE");
        l.Cep = s("CEPENDERCLIENTE");
        l.TipoInscr = i("TIPOINSCR");
        l.InscrFederal = s("INSCRFEDERAL");
        l.ProdutRural = s("PRODUTRURAL").trimmed();
        l.InscrProd = s("INSCRPROD");
        l.InscrEstad = s("INSCRESTAD");
        l.AliqISS = d("ALIQISS");
        l.AliqIRRF = d("ALIQIRRF");
        l.AliqINSS = d("ALIQINSS");
        l.AliqCSLL = d("ALIQCSLL");
        l.AliqPIS = d("ALIQPIS");
        l.AliqCOFINS = d("ALIQCOFINS");
        l.DeduzirRessarcimentos = s("DEDUZIRRESSARCIMENTOS").trimmed();
        l.SomarDescontos = s("SOMARDESCONTOS").trimmed();
        l.DescrPadraoServicos = s("DESCRPADRAOSERVICOS");
        l.NomeMunic = s("NOMEMUNIC");
        l.CodigoEstad = v("CODIGOESTAD");
        l.DescrServico = s("DESCRSERVICOESCRIT");
        l.CodigoServico = s("CODIGOSERVICOESCRIT");
        l.UnidServico = s("UNIDSERVICOESCRIT");
        l.TipoServico = i("TIPOSERVICO");
        l.IntegracaoFiscal = s("INTEGRACAOFISCAL").trimmed();
        l.TemItem = !r->FieldByName(L("SEQSERVNOTAITEM"))->IsNull();
        l.ValorTotalItem = d("VALORTOTALSERVNOTAITEM");
        l.ValorUnitItem = d("VALORUNITSERVNOTAITEM");
        l.QtdItem = d("QTDADESERVNOTAITEM");
        l.Cancelada = s("CANCELADANS").trimmed();
        l.ISS = s("ISS").trimmed();
        l.TemNFSe = !r->FieldByName(L("NFSENUMERO"))->IsNull();
        l.NFSeNumero = s("NFSENUMERO").trimmed();
        Linhas.append(l);
    }
    // Clients without a default address have no municipality: their invoices stay out, listed once each.
    QStringList semEndereco;
    // Walking backwards lets removeAt drop a line without shifting those still to be visited. All
    // lines of an invoice share its client, so an invoice leaves as a whole, while semEndereco
    // names a client with many invoices only once.
    for (qsizetype k = Linhas.size() - 1; k >= 0; --k) {
        if (!Linhas[k].CodigoMunic.isNull())
            continue;
        const QString entrada = QString::number(Linhas[k].CodigoCliente) + L(" - ") + Linhas[k].RazaoSocial;
        if (!semEndereco.contains(entrada))
            semEndereco << entrada;
        Linhas.removeAt(k);
    }
    if (!semEndereco.isEmpty()) {
        TnMsgTreeNode *no = MsgTree(tmAviso, L("Foram encontrados clientes sem endereço padrão cadastrado, suas notas "
                                               "fiscais não foram integradas. Efetue a correção em: Cadastros / "
                                               "Pessoas "));
        for (const QString &e : semEndereco)
            MsgTree(tmAviso, e, no);
    }
}

// Sums the items of types 2, -1 and -2 for each invoice in a single query, so that TotalTipo needs
// no query of its own. The filters on office, series and period repeat those of GerarNotasFiscais
// and must change with them, or loaded invoices would be left without their totals.
void TKalvoDPExportFinFiscal::GerarValoresRessarcDescNotas()
{
    ValoresRessarcDesc.clear();
    QString sql = L("select I.SERIENS, I.NUMERONS, T.TIPOSERVICO, ") + nSQLValor(L("sum(I.VALORTOTALSERVNOTAITEM)")) +
                  L(" as TOTAL from SERVICONOTA N "
                    "join SERVICONOTAITEM I on I.CODIGOESCRIT = N.CODIGOESCRIT and I.SERIENS = N.SERIENS "
                    "and I.NUMERONS = N.NUMERONS "
                    "join SERVICOESCRIT T on T.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT "
                    "where N.CODIGOESCRIT = ? and T.TIPOSERVICO in (2, -1, -2)");
    QVariantList params{CodigoEscrit};
    if (!SerieNS.isEmpty()) {
        sql += L(" and N.SERIENS = ?");
        params << SerieNS;
    }
    if (DataInicial.isValid() || DataFinal.isValid()) {
        sql += L(" and N.DATAEMISSAONS between ? and ?");
        params << (DataInicial.isValid() ? DataInicial : QDate(1900, 1, 1))
               << (DataFinal.isValid() ? DataFinal : QDate(2999, 12, 31));
    }
    sql += L(" group by I.SERIENS, I.NUMERONS, T.TIPOSERVICO order by I.SERIENS, I.NUMERONS, T.TIPOSERVICO");
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    // The key is series, number and type; the office is left out because a run covers only one.
    // The series is stored untrimmed, just as in the invoice lines, and trimming only one side
    // would make the lookups miss.
    for (r->First(); !r->Eof(); r->Next())
        ValoresRessarcDesc.insert({r->Fields(0)->AsString(), r->Fields(1)->AsInteger(), r->Fields(2)->AsInteger()},
                                  r->Fields(3)->AsDecimal());
}

// An empty result says that the invoice has no item of that type, which is different from items
// that add up to zero.
std::optional<Decimal> TKalvoDPExportFinFiscal::TotalTipo(const TnLinhaNotaFiscal &l, int tipo) const
{
    const auto it = ValoresRessarcDesc.constFind({l.SerieNS, l.NumeroNS, tipo});
    if (it == ValoresRessarcDesc.constEnd())
        return std::nullopt;
    return *it;
}

// The invoice's gross value, less its type 2 total if the office deducts reimbursements, plus its
// type -2 total, with the sign it is stored with, if the office adds discounts. Gross 1000, a type
// 2 total of 150 and a type -2 total of 40 give 1000 - 150 + 40 = 890 with both settings on. The
// result may fall below zero, and ExportarArquivo leaves such invoices out.
Decimal TKalvoDPExportFinFiscal::ValorContabil(const TnLinhaNotaFiscal &l) const
{
    Decimal v = l.ValorBruto;
    if (const auto r = TotalTipo(l, 2); r && l.DeduzirRessarcimentos == L("1"))
        v -= *r;
    if (const auto c = TotalTipo(l, -2); c && l.SomarDescontos == L("1"))
        v += *c;
    return v;
}

// The earliest due date among the invoice's receivables, asked for with one query per call. An
// invoice without receivables, or without a date on them, counts as due on the day it was issued.
QDate TKalvoDPExportFinFiscal::PrimeiroVencimento(const TnLinhaNotaFiscal &l) const
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("CONTARECEBER"), L("min(DATAVCTOCR)"),
                                                      L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                                                      {CodigoEscrit, l.SerieNS, l.NumeroNS});
    const QDate d = v.isNull() ? QDate() : v.toDate();
    return d.isValid() ? d : l.DataEmissaoNS;
}

// Looks up the given natures for one establishment and adds them to TabCtb. One question mark is
// made per nature, after the two for company and establishment, so two natures need four values in
// that order. The list must not be empty, since "in ()" is not valid SQL.
void TKalvoDPExportFinFiscal::CarregarNaturezas(int empresa, int estab, const QList<int> &naturezas)
{
    QStringList marcas;
    QVariantList params{empresa, estab};
    for (int n : naturezas) {
        marcas << L("?");
        params << n;
    }
    Nutildb::TnSQLResult r =
        Nutildb::AbrirSQL(L("select CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL from CFOP where CODIGOEMPRESA = ? and "
                            "CODIGOESTAB = ? and CODIGOCFOP in (%1)")
                              .arg(marcas.join(L(", "))),
                          params);
    // A nature found without an account table is stored as 0; one that does not exist for the
    // establishment gets no entry at all. The two cases can therefore be told apart in TabCtb.
    for (r->First(); !r->Eof(); r->Next())
        TabCtb.insert({empresa, estab, r->Fields(0)->AsInteger()},
                      r->Fields(1)->IsNull() ? 0 : r->Fields(1)->AsInteger());
}

void TKalvoDPExportFinFiscal::ValidarNaturezasEscrit()
{
    QList<int> lista{NaturezaAVista, NaturezaAPrazo};
    // For an establishment in one of these two municipalities the natures typed in the panel are
    // replaced by a fixed set of six, so it is their account tables that are loaded.
    if (Estab.SiglaEstado == L("SC") && (Estab.CodigoMunic == 88 || Estab.CodigoMunic == 237)) {
        (Estab.CodigoMunic == 88 ? FEhEscritFloripa : FEhEscritSaoBento) = true;
        lista = {9203001, 9202001, 9201001, 9203002, 9202002, 9201002};
    }
    CarregarNaturezas(Estab.CodigoEmpresa, Estab.CodigoEstab, lista);
}

// Collects from the invoice lines the distinct client establishments that will receive entries and
// the distinct municipalities. Both lists are rebuilt on each call, and the none_of tests are
// needed because a client comes back with each invoice and each item.
void TKalvoDPExportFinFiscal::ValidarNaturezasEmpresas()
{
    EmpresasDestino.clear();
    AdicionalISS.clear();
    for (const TnLinhaNotaFiscal &l : std::as_const(Linhas)) {
        // A code of 0, which is also what a null becomes on loading, means that the client has no
        // company or no establishment, so there is nowhere to post and no destination is made.
        if (l.CodigoEmpresa != 0 && l.CodigoEstab != 0 &&
            std::none_of(EmpresasDestino.cbegin(), EmpresasDestino.cend(), [&l](const TnEmpresaDestino &e) {
                return e.CodigoEmpresa == l.CodigoEmpresa && e.CodigoEstab == l.CodigoEstab;
            })) {
            TnEmpresaDestino e;
            e.CodigoEmpresa = l.CodigoEmpresa;
            e.CodigoEstab = l.CodigoEstab;
            e.CfgFiscal = NFiscal::ChecarConfiguracaoEstabFis(l.CodigoEmpresa, l.CodigoEstab);
            if (e.CfgFiscal)
                CarregarNaturezas(l.CodigoEmpresa, l.CodigoEstab, {NaturezaAVista, NaturezaAPrazo});
            // The next keys are numbered per company, not per establishment, so the condition
            // names only the company. Two establishments of the same company start here with the
            // same next key.
            const QString cond = L("CODIGOEMPRESA = %1").arg(l.CodigoEmpresa);
            e.ChaveLcto = int(nDMSQLDataSet::PegarProximoCodigo(L("LCTOFISENT"), L("CHAVELCTOFISENT"), cond));
            e.ChaveLctoRetido =
                nDMSQLDataSet::PegarProximoCodigo(L("LCTOFISENTRETIDO"), L("CHAVELCTOFISENTRETIDO"), cond);
            // Kept in company and establishment order: a company's first establishment serves all of them.
            auto pos = std::lower_bound(EmpresasDestino.begin(), EmpresasDestino.end(), e,
                                        [](const TnEmpresaDestino &a, const TnEmpresaDestino &b) {
                                            return std::pair(a.CodigoEmpresa, a.CodigoEstab) <
                                                   std::pair(b.CodigoEmpresa, b.CodigoEstab);
                                        });
            // Inserting at the lower bound keeps the list sorted at each step: (5,2), (5,1) and
            // (3,1) arriving in that order end as (3,1), (5,1), (5,2).
            EmpresasDestino.insert(pos, e);
        }
        // Stands outside the company test, so the municipality of a client without a company is
        // recorded too.
        if (std::none_of(AdicionalISS.cbegin(), AdicionalISS.cend(), [&l](const TnAdicionalISS &a) {
                return a.SiglaEstado == l.SiglaEstado && a.CodigoMunic == l.CodigoMunic;
            }))
            AdicionalISS.append({l.SiglaEstado, l.CodigoMunic, false, {}});
    }
}

// ---- The import files ----------------------------------------------------

void TKalvoDPExportFinFiscal::ExportarArquivo()
{
    // The four texts are built in memory over the whole list and written only at the end, so an
    // invoice that cannot be formatted stops the export before a file is written.
    ConfigurarProgressoTotal(0, int(Linhas.size()), L("Processando Arquivos..."));
    QString pasta = Param(L("pArqDestinoNota")).GetAsString().trimmed();
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    // The order of these names is tied to the order of the texts passed to GravarArquivos and to
    // its test for position 2, the item file.
    const QStringList nomes{L("Nota.txt"), L("Cliente.txt"), L("NotaItem.txt"), L("Servico.txt")};
    try {
        if (!QFileInfo(pasta).isDir()) {
            // The answer is the position of the button, so 0 is "Sim". The folder is tested again
            // afterwards, which covers both a refusal and a folder that could not be created.
            if (Ndialogs::nMessageDlg(L("A Pasta da Nota informada não existe, deseja criar?"), mtWarning,
                                      {L("Sim"), L("Não")}) == 0)
                QDir().mkpath(pasta);
            if (!QFileInfo(pasta).isDir())
                throw EnException(L("A pasta %1 não existe.").arg(QDir::toNativeSeparators(pasta)));
        }
        QString nota, cliente, item, servico;
        const QString fim = L("\r\n");
        bool temAnterior = false;
        TnLinhaNotaFiscal anterior;
        int sequencia = 0;
        int notas = 0;
        const bool floripaObs = Estab.SiglaEstado == L("SC") && Estab.CodigoMunic == 137;
        for (qsizetype k = 0; k < Linhas.size();) {
            const TnLinhaNotaFiscal &l = Linhas[k];
            try {
                const Decimal valor = ValorContabil(l);
                // The value depends on the invoice and not on the item, so all lines of a negative
                // invoice are skipped one after the other. Progress still advances, since its
                // total counts lines.
                if (valor.Sign() < 0) {
                    ++k;
                    IncProgressoTotal();
                    continue;
                }
                // The number of the electronic invoice takes precedence over the invoice's own.
                // The field has six digits: 12345 is written "012345", while a number of seven
                // digits throws and ends the export.
                const QString documento =
                    Num(QString::number(l.TemNFSe ? FormatarNumeroNFSE(l.NFSeNumero) : qint64(l.NumeroNS)), 6);
                const QString serie = Texto(SerieExportar(l), 3);
                const bool padrao = !l.DescrPadraoServicos.trimmed().isEmpty();
                // The invoice and client records are written once, on the first line of each
                // invoice; further lines add only items. temAnterior covers the very first line,
                // when there is nothing to compare with.
                if (!temAnterior || !l.MesmaNota(anterior)) {
                    const bool cancelada = l.Cancelada != L("0") && !l.Cancelada.isEmpty();
                    const bool temIss = !l.ValorISS.IsZero();
                    // A tax with no value is written with base and rate zero as well, even if the
                    // invoice holds them. A value of 15 on a base of 1000 at 1.5 gives
                    // "0000001000.00", "01.5000" and "0000000015.00", 33 characters in all.
                    const auto tributo = [](const Decimal &base, const Decimal &aliq, const Decimal &v) -> QString {
                        const bool tem = !v.IsZero();
                        return M13(tem ? base : Decimal()) + MAliq(tem ? aliq : Decimal()) + M13(v);
                    };
                    QString obs;
                    // Both branches fill the same 50 characters: the marked form has a mark of 2
                    // and 48 of text. Cancellation is tested before the client's town, so a
                    // cancelled invoice is marked @C wherever the client is.
                    if (floripaObs) {
                        QString marca = L("@F");
                        if (cancelada)
                            marca = L("@C");
                        else if (l.SiglaEstado == L("SC") && l.CodigoMunic.toInt() == 137)
                            marca = l.BaseISSRetido.Sign() > 0 ? L("@S") : L("@P");
                        obs = marca + Texto(l.ObservNota.left(48), 48);
                    } else {
                        obs = Texto(l.ObservNota, 50);
                    }
                    // The fields have no separators, so order and widths are the format, and a
                    // change in one moves what follows it. INSS, IRRF, PIS, COFINS, CSLL and ISS
                    // rates come from the office settings; the withheld ISS uses the rate stored
                    // on the invoice.
                    nota += Texto(l.InscrFederal, 18) + Texto(l.SiglaEstado, 2) +
                            (l.VistaPrazo == 1 ? NaturezaAVistaTexto : NaturezaAPrazoTexto) +
                            Num(QString::number(l.CodigoMunic.toInt()), 6) + documento + documento + L("NF  ") + serie +
                            Data(l.DataEmissaoNS) + L("N") + M14(valor) + L("000.00") + M14(0) + M14(0) + M14(0) +
                            M14(0) + Mascara(temIss ? l.AliqISS : Decimal(), 2, 2) +
                            M14(temIss ? l.BaseISS : Decimal()) + M14(l.ValorISS) + QString(8, u' ') + M14(0) + M14(0) +
                            tributo(l.BaseINSS, l.AliqINSS, l.ValorINSS) +
                            tributo(l.BaseIRRF, l.AliqIRRF, l.ValorIRRF) + tributo(l.BasePIS, l.AliqPIS, l.ValorPIS) +
                            tributo(l.BaseCOFINS, l.AliqCOFINS, l.ValorCOFINS) +
                            tributo(l.BaseCSLL, l.AliqCSLL, l.ValorCSLL) + M13(0) + MAliq(0) + M13(0) +
                            tributo(l.BaseISSRetido, l.AliqISSRetido, l.ValorISSRetido) + Data(PrimeiroVencimento(l)) +
                            (l.Cancelada == L("0") ? L("N") : L("S")) + obs + fim;
                    // For a rural producer the flag S and the producer's registration go together;
                    // other clients get N and their state registration in the same 25 characters.
                    // The receiving side needs the flag to know which one it reads.
                    const bool rural = l.ProdutRural == L("1");
                    cliente += Num(QString::number(l.CodigoCliente), 6) + TextoSemAcento(l.NomeFantasia, 20) +
                               (l.TipoInscr == 1 ? L("F") : L("J")) + Texto(l.InscrFederal, 18) +
                               TextoSemAcento(l.RazaoSocial, 50) + TextoSemAcento(l.Endereco, 50) +
                               TextoSemAcento(l.Bairro, 30) + Texto(l.SiglaEstado, 2) +
                               Num(l.CodigoEstad.isNull() ? QString() : QString::number(l.CodigoEstad.toInt()), 6) +
                               TextoSemAcento(l.NomeMunic, 30) + Texto(Nutil::TirarMascaraCEP(l.Cep), 8) +
                               Texto(l.DDDFone + l.NumeroFone, 15) + (rural ? L("S") : L("N")) +
                               Texto(rural ? l.InscrProd : l.InscrEstad, 25) + QString(20, u' ') + fim;
                    if (FGerarItensNota && l.NaoCancelada()) {
                        // With an office default description the service goes out under code 0,
                        // the same code that the summed item line uses, so the two files match.
                        servico += Codigo(padrao ? L("0") : l.CodigoServico, 10) +
                                   TextoSemAcento(padrao ? l.DescrPadraoServicos : l.DescrServico, 40) +
                                   QString(18, u' ') + Texto(padrao ? L("UN8") : l.UnidServico, 5) + L("000.00") +
                                   L("000.00") + L("000000000.00") + L("000000000.00") + L("01") + L("00000") +
                                   L("00000") + L("000") + L("000000000.00") + fim;
                    }
                    // Remembered as a copy for the comparison on the next line. The item counter
                    // goes back to 0 here and is raised before use, so the first item of each
                    // invoice is number 1.
                    anterior = l;
                    temAnterior = true;
                    sequencia = 0;
                    ++notas;
                }
                if (FGerarItensNota) {
                    ++sequencia;
                    // Unlike the other records, this one is separated by commas, with texts in
                    // quotes, while its fields keep fixed widths. The item number has three
                    // digits, so a thousandth item would throw. The ISS rate is filled only when
                    // iss is true, otherwise it is zero.
                    const auto linhaItem = [&](const QString &codigo, const Decimal &qtd, const Decimal &v,
                                               bool iss) -> QString {
                        const QString aspas = L("\"");
                        return QStringList{aspas + Texto(l.InscrFederal, 18) + aspas,
                                           aspas + documento + aspas,
                                           L("\"NF  \""),
                                           aspas + serie + aspas,
                                           aspas + Codigo(codigo, 10) + aspas,
                                           L("0000.00"),
                                           L("0000.00"),
                                           L("00000000000.00"),
                                           L("00000000000.00"),
                                           L("00000000000.00"),
                                           L("00000000000.00"),
                                           Mascara(qtd, 6, 5),
                                           Mascara(sequencia, 3, 0),
                                           M14(v),
                                           L("00000000000.00"),
                                           L("000000000.00"),
                                           Mascara(iss ? l.AliqISS : Decimal(), 2, 2),
                                           M14(v),
                                           L("000")}
                                   .join(u',') +
                               fim;
                    };
                    if (padrao) {
                        item += linhaItem(L("0"), 1, valor, l.ISS == L("1"));
                        // The rest of the invoice is summed up in that line.
                        const TnLinhaNotaFiscal primeira = l;
                        while (k < Linhas.size() && Linhas[k].MesmaNota(primeira)) {
                            ++k;
                            IncProgressoTotal();
                        }
                        continue;
                    }
                    item += linhaItem(l.CodigoServico, l.QtdItem, l.ValorTotalItem, l.ISS == L("1"));
                }
            } catch (const EnAbort &) {
                // An abort passes through both levels of handlers untouched, so it is not reported
                // as a failed invoice.
                throw;
            } catch (const EnException &e) {
                // Adds the invoice to messages from Num, Codigo or Mascara, which know only the
                // value. Series and message are replaced in one arg call, so a percent sign inside
                // the series is not taken for a placeholder.
                throw EnException(L("Nota %1 série %2: %3").arg(l.NumeroNS).arg(l.SerieNS, e.Message()));
            }
            ++k;
            IncProgressoTotal();
        }
        // The invoices are counted as done only after the files are in place; if writing throws,
        // neither the count nor the success message is reached.
        GravarArquivos(pasta, nomes, {nota, cliente, FGerarItensNota ? item : QString(), servico}, FGerarItensNota);
        ItemGravado(notas);
        MsgTree(tmSucesso, L("Arquivos gerados com sucesso!"));
    } catch (const EnAbort &) {
        throw;
    } catch (const EnException &e) {
        MsgTree(tmErro, L("Os arquivos não puderam ser gerados!"));
        MsgTree(tmErro, L("Mensagem original: ") + e.Message());
    }
}

// The four files go first to hidden temporary names in the folder; only when all of them are written are the old
// files removed and the new ones put in their place, so a failure leaves the folder as it was.
void TKalvoDPExportFinFiscal::GravarArquivos(const QString &pasta, const QStringList &nomes,
                                             const QStringList &conteudos, bool comItens)
{
    // A QTemporaryFile deletes its file when destroyed, so an exception while the files are being
    // written clears away the temporary ones.
    std::vector<std::unique_ptr<QTemporaryFile>> temporarios;
    for (int k = 0; k < nomes.size(); ++k) {
        if (k == 2 && !comItens) {
            // The empty place keeps this list in step with nomes, since the last loop uses the
            // same position for both.
            temporarios.push_back(nullptr);
            continue;
        }
        // A control character kept from old data would break the receiving program's fields: a space in its place.
        const QByteArray bytes = ParaWindows1252(Nutil::SemControles(conteudos[k]), nomes[k]);
        // The temporary file is created in the destination folder itself, so putting it in place
        // is a rename within one file system and not a copy.
        auto f = std::make_unique<QTemporaryFile>(pasta + L(".") + nomes[k] + L(".XXXXXX"));
        // The flush is part of the test because write may only fill a buffer: a full disk can show
        // up at this point and must be noticed before the old files are removed.
        if (!f->open() || f->write(bytes) != bytes.size() || !f->flush())
            throw EnException(L("Não foi possível gravar o arquivo %1: %2")
                                  .arg(QDir::toNativeSeparators(pasta + nomes[k]), f->errorString()));
        f->close();
        temporarios.push_back(std::move(f));
    }
    // QTemporaryFile does not rename over an existing file, so the old ones go first. NotaItem.txt
    // is removed even when no items were asked for, so that one from an earlier run is not
    // imported with the new invoices.
    for (int k = 0; k < nomes.size(); ++k) {
        const QString destino = pasta + nomes[k];
        if (QFileInfo::exists(destino) && !QFile::remove(destino))
            throw EnException(L("Não foi possível substituir o arquivo %1.").arg(QDir::toNativeSeparators(destino)));
    }
    for (int k = 0; k < nomes.size(); ++k) {
        if (!temporarios[size_t(k)])
            continue;
        QTemporaryFile &f = *temporarios[size_t(k)];
        const QString destino = pasta + nomes[k];
        if (!f.rename(destino))
            throw EnException(
                L("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(destino), f.errorString()));
        // Without this the finished file would be deleted when the list is destroyed at the end of
        // the method.
        f.setAutoRemove(false);
        // Temporary files are created for the owner alone; this lets group and others read the
        // result, for instance an import that runs under another account.
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

KALVO_REGISTER_CLASS(TKalvoDPExportFinFiscal);
