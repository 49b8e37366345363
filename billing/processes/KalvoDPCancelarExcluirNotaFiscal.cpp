// The cancel/delete process of service invoices.
//
// Every question is asked before the transaction opens; the database work of every invoice (its statements
// collected in one batch, values bound) commits together or not at all.
#include "billing/processes/KalvoDPCancelarExcluirNotaFiscal.h"

#include "billing/model/KalvoMensagens.h"

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Registry.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ParamComum.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/SistemaNFSe.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/nfse/WsdlServico.h"
#include "framework/xml/XmlDocument.h"

#include <QDir>

#include <QMultiHash>
#include <algorithm>

namespace
{

// The value columns zeroed on a cancelled invoice.
const char *const kColunasValor[] = {"VALORBRUTO", "VALORSERVICO",  "VALORBONIF",     "VALORLIQUIDO", "BASEIRRF",
                                     "BASECSLL",   "BASEPIS",       "BASECOFINS",     "BASEISS",      "BASEINSS",
                                     "VALORIRRF",  "VALORCSLL",     "VALORPIS",       "VALORCOFINS",  "VALORISS",
                                     "VALORINSS",  "BASEISSRETIDO", "VALORISSRETIDO", "ALIQISSRETIDO"};

// Tables of the financial and accounting modules: the run touches them only where they exist.
bool Declarada(const char *tabela)
{
    return TnSchema::Instance().Find(L(tabela)) != nullptr;
}

// The feminine forms agree with "Nota Fiscal". Callers pass FCancelarNota, which is true for
// operation 3 as well as 1, so both are reported as "cancelada".
QString Verbo(bool cancelar, bool plural)
{
    if (cancelar)
        return plural ? L("canceladas") : L("cancelada");
    return plural ? L("excluídas") : L("excluída");
}

// The whole trimmed text must be a number, otherwise the result is 0: " 12 " gives 12, but "12/1",
// an empty text and a null give 0.
int Inteiro(const QVariant &v)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

using KalvoMensagens::KalvoSConsequenciasCancelamentoExclusao;

TKalvoDPCancelarExcluirNotaFiscal::TKalvoDPCancelarExcluirNotaFiscal(QObject *parent)
    : TnDMPowerParam(parent), nXMLDocAux(std::make_unique<TnXMLDocument>())
{
}

TKalvoDPCancelarExcluirNotaFiscal::~TKalvoDPCancelarExcluirNotaFiscal() = default;

void TKalvoDPCancelarExcluirNotaFiscal::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPCancelarExcluirNotaFiscal"), L("02 Movimentos\\02 Faturamento"),
                                    L("Cancelar/Excluir Nota Fiscal"), 15);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

void TKalvoDPCancelarExcluirNotaFiscal::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    // The questions come before the run's own transaction, which Executar opens.
    SetTransacaoExecucao(false);

    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Cancelar/Excluir Nota Fiscal"));
    p.Add(nParamComum::ParamEscritorio(L("pCodigoEscrit"), 0));
    nParamComum::AdicionarPeriodo(p, 1, 2);

    p.Add({.Alias = L("pSerieNS"),
           .Caption = L("Série"),
           .CtrlType = ntcLink,
           .Position = 3,
           .Requerid = true,
           .Dicionario = L("SERIENS"),
           .Consult = L("KalvoDCServicoNotaSerie"),
           .ConsultFields = L("SERIENS")});
    p.Add({.Alias = L("pNumeroNS"),
           .Caption = L("Número"),
           .CtrlType = ntcLink,
           .Position = 4,
           .Consult = L("KalvoDCServicoNota"),
           .ConsultFields = L("NumeroNS"),
           .ConsultMultSelect = true});
    p.Add({.Alias = L("pCodigoCliente"),
           .Caption = L("Cliente"),
           .CtrlType = ntcLink,
           .Position = 5,
           .Dicionario = L("CODIGOCLIENTE"),
           .Consult = L("KalvoDCCliente"),
           .ConsultFields = L("CODIGOCLIENTE"),
           .ConsultMultSelect = true});
    // The folder starts disabled. npqPowerParamParamChange enables it and makes it required when
    // operation 3 is chosen, and disables it again for the others.
    p.Add({.Alias = L("pPathRetornoNFSe"),
           .Caption = L("Pasta Destino XML Cancelamento NFSe"),
           .Position = 6,
           .Dicionario = L("DICDIRETORIO"),
           .Hint = L("Caminho da pasta onde serão salvos o arquivos XML de solicitação e retorno do cancelamento da "
                     "NFSe relacionada ao RPS"),
           .Enabled = false});
    // These values are the ones LerParametros accepts, and 3 is also compared as text in
    // npqPowerParamParamChange. A new or renumbered operation has to be changed in all of these
    // places.
    p.Add({.Alias = L("pOperacao"),
           .Caption = L("Operação"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Cancelar=1;Excluir=2;Cancelar NFSe/RPS=3"),
           .Position = 7,
           .Requerid = true});
    p.OnParamChange = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamChange(s, i); };
}

void TKalvoDPCancelarExcluirNotaFiscal::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    // The handler receives changes of every parameter of the window, so the other aliases are
    // dropped here.
    if (item.Alias().compare(L("pOperacao"), Qt::CaseInsensitive) != 0)
        return;
    const bool nfse = item.GetAsString().trimmed() == L("3");
    EdEnabledField(L("pPathRetornoNFSe"), nfse);
    EdRequiredField(L("pPathRetornoNFSe"), nfse);
}

QString TKalvoDPCancelarExcluirNotaFiscal::FormatarNota(const QString &serie, int numero)
{
    // The number is filled with zeros up to six digits and never cut: 42 becomes 000042, and
    // 1234567 stays as it is.
    return Nutil::PreencherEsquerda(serie, 5) + L(" ") + QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

// Turns the parameters into the state that the rest of the run reads, so it must come before
// ValidarOperacao. Operation and dates are checked here by exception, before any question is asked
// or transaction opened.
void TKalvoDPCancelarExcluirNotaFiscal::LerParametros()
{
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    FDataInicial = Param(L("pDataInicial")).GetAsDate();
    FDataFinal = Param(L("pDataFinal")).GetAsDate();
    FSerieNS = Param(L("pSerieNS")).GetAsString().trimmed();
    FNumeroNS = Param(L("pNumeroNS")).GetAsString().trimmed();
    FCodigoCliente = Param(L("pCodigoCliente")).GetAsString().trimmed();
    // A blank operation counts as Cancelar. Any other number outside 1 to 3 is refused just below.
    FOperacao = Param(L("pOperacao")).GetAsIntegerDef(opCancelar);
    if (FOperacao < opCancelar || FOperacao > opCancelarNFSe)
        throw EnException(L("Operação inválida: informe 1 (Cancelar), 2 (Excluir) ou 3 (Cancelar NFSe/RPS)."));
    if (!FDataInicial.isValid() || !FDataFinal.isValid())
        throw EnException(L("Informe as datas inicial e final."));
    // Operations 1 and 3 both cancel the invoice in the database and keep its row; only 2 deletes
    // it. Operation 3 also sets FCancelarNFSE, which selects the wider query and the request to
    // the municipality.
    FCancelarNota = FOperacao != opExcluir;
    FCancelarNFSE = FOperacao == opCancelarNFSe;
    const QString pasta = Param(L("pPathRetornoNFSe")).GetAsString().trimmed();
    // A blank folder falls back to Temp/ under the data directory.
    FParPathRetornoNFSe = !pasta.isEmpty() ? pasta : QDir(TnSettings::Instance().DataDir()).filePath(L("Temp/"));
    // The office's NFS-e system is looked up only for operation 3; the others leave 0, and
    // ValidarOperacao returns before using it. The two resets below drop what an earlier run of
    // the same object left behind.
    FSistemaNFSe = FCancelarNFSE ? int(TnUtilNFSE::PegarSistemaNFSeEscritorio(FCodigoEscrit)) : 0;
    FCfgNFse.reset();
    FCancelarGenerico.reset();
}

// Decides whether operation 3 can go ahead for this office; the others pass at once. A false
// result always comes after a message in the tree, so Executar just returns. Nothing has been
// written to the database at this point.
bool TKalvoDPCancelarExcluirNotaFiscal::ValidarOperacao()
{
    if (FOperacao != opCancelarNFSe)
        return true;
    if (!EhSistemaNFSeHabilitadoParaCancelamento(FSistemaNFSe)) {
        QString linha = L("Operação não disponível para o sistema NFSe associado a este escritório.");
        // SimplISS cancels through the provider's service only for system 80's offices.
        if (FSistemaNFSe == 38)
            linha += L(" O sistema NFSe 38 (SimplISS) não tem cancelamento de NFS-e pelo web service: cancele a NFS-e "
                       "no portal da prefeitura.");
        MsgTree(tmErro, linha);
        return false;
    }
    // A system whose municipal client this installation lacks cancels nothing, in the database either.
    const QString falta = SistemaNaoSuportado(FSistemaNFSe);
    // A non-empty text is the reason for refusing and is shown as it stands. LerParametros has
    // already cleared FCancelarGenerico, so if it is filled after this check, it was filled by one
    // of the calls in this method, and the office configuration is then not loaded.
    if (!falta.isEmpty()) {
        MsgTree(tmErro, falta);
        FCancelarGenerico.reset();
        return false;
    }
    // These three systems need one invoice whose NFS-e number is already stored. The conversion
    // takes the whole text, so a list such as "10,11" is not a number and ends in the same warning
    // as an invoice without that data, although the filter itself could take several numbers.
    if (FSistemaNFSe == 40 || FSistemaNFSe == 156 || FSistemaNFSe == 159) {
        if (FNumeroNS.trimmed().isEmpty()) {
            npqPowerParam().EntrarParam(L("pNumeroNS"));
            throw EnException(L("Informe o número da nota fiscal!"));
        }
        bool ok = false;
        const int numero = FNumeroNS.trimmed().toInt(&ok);
        if (!ok || !nDMSQLDataSet::PegarTemRegistro(L("SERVICONOTACOMPLEM"),
                                                    L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ? and "
                                                      "NFSENUMERO is not null and NFSENUMERO <> ''"),
                                                    {FCodigoEscrit, FSerieNS, numero})) {
            MsgTree(tmAviso, L("A nota %1 série %2 não possui complemento, favor acessar o menu Arquivos \\ Consulta "
                               "lote RPS e realize a consulta da NFS-e para carregamento dos dados.")
                                 .arg(FNumeroNS.trimmed(), FSerieNS));
            return false;
        }
    }
    // Only a system the office has configured gets this far (the configuration carries the addresses).
    if (!FCancelarGenerico)
        FCfgNFse = TnUtilNFSE::PegarCfgNfsePorEscrit(FCodigoEscrit);
    return true;
}

bool TKalvoDPCancelarExcluirNotaFiscal::ConfirmarOperacao()
{
    if (ModoTeste())
        return true;
    // The answer is the index of the button, so 0 is "Sim". Any other result makes Executar abort
    // before the selection is read.
    return Ndialogs::nMessageDlg(KalvoSConsequenciasCancelamentoExclusao(), mtWarning, {L("Sim"), L("Não")}) == 0;
}

// The office, series, dates and the typed filters, as a where clause over SERVICONOTA under `alias`.
QString TKalvoDPCancelarExcluirNotaFiscal::CondicaoSelecao(QVariantList &params, const QString &alias) const
{
    // With alias "sn" each column becomes "sn.CODIGOESCRIT" and so on; with an empty alias the
    // columns stand alone. One arg call is enough, because it replaces all the places where %1
    // appears. The operation 3 query needs the alias because its joined tables repeat column names
    // such as CODIGOESCRIT.
    const QString a = alias.isEmpty() ? QString() : alias + L(".");
    QString cond = L("%1CODIGOESCRIT = ? and %1SERIENS = ? and %1DATAEMISSAONS between ? and ?").arg(a);
    params << FCodigoEscrit << FSerieNS << FDataInicial << FDataFinal;
    // The text and its values are added together, so markers and parameters stay in step. An empty
    // filter adds neither, which means all numbers or all clients. AbrirSelecao and
    // VerificarNotasProtocoladas both depend on this order.
    const auto filtro = [&](const QString &coluna, const QString &texto) {
        if (texto.isEmpty())
            return;
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(a + coluna, texto);
        cond += L(" and ") + c.sql;
        params += c.params;
    };
    filtro(L("NUMERONS"), FNumeroNS);
    filtro(L("CODIGOCLIENTE"), FCodigoCliente);
    return cond;
}

// Asks once for the whole selection, and only if some invoice in it has a protocol. It uses the
// same condition as AbrirSelecao but runs before it, so the question also counts invoices that the
// run may later leave out because of a receipt.
bool TKalvoDPCancelarExcluirNotaFiscal::VerificarNotasProtocoladas()
{
    QVariantList params;
    const QString cond = CondicaoSelecao(params, QString()) + L(" and CODIGOPROTOCOLO is not null");
    if (!nDMSQLDataSet::PegarTemRegistro(L("SERVICONOTA"), cond, params))
        return true;
    const int r = Ndialogs::nMessageDlg(L("Atenção, estes débitos já foram protocolados! Com a limpeza todos os "
                                          "respectivos protocolos serão cancelados, deseja continuar?"),
                                        mtInformation, {L("Sim"), L("Não")});
    // Only a plain "Sim" goes on: a question closed any other way changes nothing.
    if (r == 0)
        return true;
    MsgTree(tmAviso, L("Operação cancelada pelo usuário!"));
    return false;
}

void TKalvoDPCancelarExcluirNotaFiscal::AbrirSelecao()
{
    QVariantList params;
    QString sql;
    if (!FCancelarNFSE) {
        // The descending order matters for deletion: Executar takes the highest number first, and
        // each invoice it removes can make the one below it the last of the series.
        sql = L("select SERIENS, NUMERONS, CODIGOESCRIT, CODIGOPROTOCOLO, SEQITEMPRO, CODIGOCLIENTE, DATAEMISSAONS, "
                "DATABASENS from SERVICONOTA where ") +
              CondicaoSelecao(params, QString()) + L(" order by NUMERONS desc");
    } else {
        // Only invoices with an RPS complement, with the NFS-e it holds, the place of service's IBGE code and the
        // latest accepted lot that carried the RPS.
        const QString lote = L("(select %1 from LOTERPSPROTOCOLO l where l.CODIGOESCRIT = sn.CODIGOESCRIT and "
                               "l.SERIERPSORIGINAL = sn.SERIENS and sn.NUMERONS between l.NUMERONSINICIO and "
                               "l.NUMERONSFIM and l.PROTOCOLORECEB <> '' order by l.DATAEMISSAO desc, "
                               "l.NUMEROLOTERPS desc limit 1)");
        // The text of the lot subquery serves twice, once for the lot number and once for its
        // protocol, with the same filter and order. It has no markers, so params holds only the
        // values of the final condition. The left join keeps an invoice whose municipality is not
        // found, with CODIGORAIS null.
        sql = L("select sn.SERIENS, sn.NUMERONS, sn.CODIGOESCRIT, sn.CODIGOPROTOCOLO, sn.SEQITEMPRO, sn.CODIGOCLIENTE, "
                "sn.DATAEMISSAONS, sn.DATABASENS, c.NFSENUMERO, c.NFSECODIGOVERIF, m.CODIGORAIS, ") +
              lote.arg(L("l.NUMEROLOTERPS")) + L(" as NUMEROLOTERPS, ") + lote.arg(L("l.PROTOCOLORECEB")) +
              L(" as PROTOCOLORECEB from SERVICONOTA sn inner join SERVICONOTACOMPLEM c on c.CODIGOESCRIT = "
                "sn.CODIGOESCRIT and c.SERIENS = sn.SERIENS and c.NUMERONS = sn.NUMERONS left join MUNICIPIO m on "
                "m.SIGLAESTADO = c.SIGLAESTADOLOCALPREST and m.CODIGOMUNIC = c.CODIGOMUNICLOCALPREST where ") +
              CondicaoSelecao(params, L("sn")) + L(" order by sn.NUMERONS desc");
    }
    cdsServicoNota = Nutildb::AbrirSQL(sql, params);
}

// The number of the last received invoice of the series: the largest number among the documents of the
// receivables that have a receipt, read after the series' characters. Compared as numbers, not as text, so
// that "A10" comes after "A9".
int TKalvoDPCancelarExcluirNotaFiscal::UltimoDocumentoRecebido() const
{
    // With no receipts table the answer is 0, and no invoice number can then be lower than the
    // last received one.
    if (!Declarada("CONTARECEBIDA"))
        return 0;
    Nutildb::TnSQLResult docs =
        Nutildb::AbrirSQL(L("select distinct rc.NUMERODCTOCR from CONTARECEBIDA rc inner join CONTARECEBER cr on "
                            "cr.CODIGOESCRIT = rc.CODIGOESCRIT and cr.NUMERODCTOCR = rc.NUMERODCTOCR "
                            "where cr.CODIGOESCRIT = ? and cr.SERIENS = ?"),
                          {FCodigoEscrit, FSerieNS});
    int maior = 0;
    // The series is cut by its length, not by comparison. For series "A", the documents "A9" and
    // "A10" give 9 and 10, so the result is 10. What is left must be entirely a number: "A10/1"
    // leaves "10/1", which counts as 0 and never becomes the largest.
    for (docs->First(); !docs->Eof(); docs->Next())
        maior = std::max(maior, Inteiro(docs->Fields(0)->AsString().mid(FSerieNS.size())));
    return maior;
}

// Loads what the loop in Executar checks for each invoice, so that it looks in memory instead of
// querying row by row. It runs inside the transaction, and the sets are emptied first because the
// same object can run again.
void TKalvoDPCancelarExcluirNotaFiscal::AbrirDadosTrabalho()
{
    FNumerosSerie.clear();
    FNumerosRecebidos.clear();
    FChavesContabeis.clear();
    FMaiorNumeroSerie = 0;
    // Reads the whole series of the office, without the period, number or client filters. A later
    // invoice outside the selection therefore still prevents the deletion of an earlier one.
    Nutildb::TnSQLResult numeros = Nutildb::AbrirSQL(
        L("select NUMERONS from SERVICONOTA where CODIGOESCRIT = ? and SERIENS = ?"), {FCodigoEscrit, FSerieNS});
    for (numeros->First(); !numeros->Eof(); numeros->Next()) {
        const int n = numeros->Fields(0)->AsInteger();
        FNumerosSerie.insert(n);
        FMaiorNumeroSerie = std::max(FMaiorNumeroSerie, n);
    }
    if (Declarada("CONTARECEBIDA")) {
        // One receipt on any receivable of the invoice is enough to put its number in the set.
        // Executar leaves these invoices alone in all three operations.
        Nutildb::TnSQLResult recebidas = Nutildb::AbrirSQL(
            L("select distinct cr.NUMERONS from CONTARECEBER cr where cr.CODIGOESCRIT = ? and cr.SERIENS = ? and "
              "exists (select 1 from CONTARECEBIDA rc where rc.CODIGOESCRIT = cr.CODIGOESCRIT and "
              "rc.NUMERODCTOCR = cr.NUMERODCTOCR)"),
            {FCodigoEscrit, FSerieNS});
        for (recebidas->First(); !recebidas->Eof(); recebidas->Next())
            FNumerosRecebidos.insert(recebidas->Fields(0)->AsInteger());
    }
    Nutildb::TnSQLResult ctb =
        Nutildb::AbrirSQL(L("select NUMERONS, FPRCHAVELCTOCTB from SERVICONOTACTB where CODIGOESCRIT = ? and "
                            "SERIENS = ? order by NUMERONS, FPRCHAVELCTOCTB"),
                          {FCodigoEscrit, FSerieNS});
    // The container keeps several keys under one invoice number, and ExcluirLancamentosContabeis
    // needs them all.
    for (ctb->First(); !ctb->Eof(); ctb->Next())
        FChavesContabeis.insert(ctb->Fields(0)->AsInteger(), ctb->Fields(1)->AsString());
}

// The invoice's cash transactions (a cash sale's receipt), removed through the financial transaction model on
// the run's connection, so they go or stay with the run. Every linked transaction goes, not only the first; one
// that the model refuses to remove stops the whole run rather than cancel an invoice whose receipt remains.
void TKalvoDPCancelarExcluirNotaFiscal::ExcluirTransacaoCaixa(const TnNotaProcessada &nota)
{
    if (!Declarada("FPRACERTOCXFINSERVICONOTA"))
        return;
    // The links are read before their own deletion is queued below. Distinct avoids asking the
    // model to remove the same transaction twice when several links point to it.
    Nutildb::TnSQLResult acertos = Nutildb::AbrirSQL(
        L("select distinct CODIGOACERTO from FPRACERTOCXFINSERVICONOTA where CODIGOESCRIT = ? and SERIENS = ? and "
          "NUMERONS = ? order by CODIGOACERTO"),
        {nota.CodigoEscrit, nota.SerieNS, nota.NumeroNS});
    for (acertos->First(); !acertos->Eof(); acertos->Next()) {
        // A code of zero or less names no transaction. It is skipped here, and its link row still
        // goes with the delete at the end.
        const int codigo = acertos->Fields(0)->AsInteger();
        if (codigo <= 0)
            continue;
        // A new object is built for each code, so neither fields nor messages of the previous
        // transaction carry over.
        TTransacao transacao;
        transacao.Clear();
        transacao.CodigoEscrit = nota.CodigoEscrit;
        transacao.CodigoTransacao = codigo;
        // The invoices' own process decides who may undo them; the receipt goes with its invoice.
        transacao.VerificarDireitos = false;
        bool removida = false;
        // The model's error is raised again with the transaction number added, because its own
        // text may not say which one failed. This exception, like the one for a false result,
        // reaches Executar and rolls back the whole run.
        try {
            removida = transacao.Deletar();
        } catch (const EnException &e) {
            throw EnException(L("Erro ao tentar remover transação! Transação Nº %1: %2").arg(codigo).arg(e.Message()));
        }
        if (!removida)
            throw EnException(
                L("Erro ao tentar remover a transação Nº %1: %2").arg(codigo).arg(transacao.TextoMensagens()));
        MsgTree(tmSucesso,
                L("A Transação Nº %1 foi removida com o cancelamento dos cheques selecionados!").arg(codigo));
    }
    // Deletar has already acted on the connection by now, while this delete only joins the batch
    // and runs in ExecutarComandos.
    FBlockCommand->Add(
        L("delete from FPRACERTOCXFINSERVICONOTA where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
        {nota.CodigoEscrit, nota.SerieNS, nota.NumeroNS});
}

void TKalvoDPCancelarExcluirNotaFiscal::ExcluirLancamentosContabeis(const TnNotaProcessada &nota)
{
    const QStringList chaves = FChavesContabeis.values(nota.NumeroNS);
    if (chaves.isEmpty())
        return;
    QStringList marcas;
    QVariantList params{nota.CodigoEscrit};
    // One marker goes in for each key: for keys K1 and K2 the condition ends in "in (?, ?)" and
    // the values are the office, K1 and K2.
    for (const QString &c : chaves) {
        marcas << L("?");
        params << c;
    }
    const QString em = L(" where CODIGOESCRIT = ? and FPRCHAVELCTOCTB in (%1)").arg(marcas.join(L(", ")));
    // The deletion goes by accounting key, not by invoice number. When several invoices share an
    // entry, the links of the others to that entry go as well, along with the entry itself.
    FBlockCommand->Add(L("delete from SERVICONOTACTB") + em, params);
    for (const char *tabela : {"FPRLCTOGER", "FPRLCTOCTB"})
        if (Declarada(tabela))
            FBlockCommand->Add(L("delete from ") + L(tabela) + em, params);
}

// Queues the statements that undo one invoice; apart from the cash transactions, nothing changes
// in the database yet. The order is part of the work: details and links come first and the invoice
// row last, so that no statement needs a row already gone. ExcluirServicoFixoFaturado relies on
// the delay, since it still reads the items.
void TKalvoDPCancelarExcluirNotaFiscal::DesfazerNota(const TnNotaProcessada &nota, qint64 protocolo, int seqItemPro)
{
    ExcluirTransacaoCaixa(nota);
    // The key and the condition text go together in almost all the statements below, with office,
    // series and number in the same order in both.
    const QVariantList chave{nota.CodigoEscrit, nota.SerieNS, nota.NumeroNS};
    const QString daNota = L(" where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?");
    FBlockCommand->Add(L("delete from SNBASEIMPDET") + daNota, chave);
    // The variable services are kept and only lose their link to the invoice. This comes before
    // the items are deleted, because the link includes the item's sequence.
    FBlockCommand->Add(L("update SERVICOVARIAVEL set SERIENS = null, NUMERONS = null, SEQSERVNOTAITEM = null") + daNota,
                       chave);
    FBlockCommand->Add(L("delete from SERVICONOTAITEM") + daNota, chave);
    FBlockCommand->Add(L("delete from SERVICONOTAIMPOSTO") + daNota, chave);
    FBlockCommand->Add(L("delete from CONTARECEBER") + daNota, chave);
    // Deletion removes the complement, operation 3 only changes its status, and operation 1 leaves
    // it as it is.
    if (!FCancelarNota)
        FBlockCommand->Add(L("delete from SERVICONOTACOMPLEM") + daNota, chave);
    else if (FCancelarNFSE)
        // The municipality is asked after the commit: until it confirms, the NFS-e is "cancellation requested".
        FBlockCommand->Add(L("update SERVICONOTACOMPLEM set NFSESTATUS = '3'") + daNota, chave);
    ExcluirLancamentosContabeis(nota);
    // A cancelled invoice keeps its row, so its number remains taken in the series, with the flag
    // set and the values at zero. The zeros are written in the text itself, so the key values are
    // the only parameters.
    if (FCancelarNota) {
        QStringList zeros;
        for (const char *c : kColunasValor)
            zeros << L(c) + L(" = 0");
        FBlockCommand->Add(L("update SERVICONOTA set CANCELADANS = '1', ") + zeros.join(L(", ")) + daNota, chave);
    } else {
        FBlockCommand->Add(L("delete from SERVICONOTA") + daNota, chave);
    }
    // Zero stands for no protocol. The protocol item is marked as cancelled, not deleted. The
    // invoice's link is cleared only when cancelling, because in a deletion the row that held it
    // is already gone.
    if (protocolo > 0) {
        if (FCancelarNota)
            FBlockCommand->Add(L("update SERVICONOTA set CODIGOPROTOCOLO = null, SEQITEMPRO = null") + daNota, chave);
        FBlockCommand->Add(L("update PROTOCOLOITEM set CANCELADO = 1 where CODIGOPROTOCOLO = ? and SEQITEMPRO = ?"),
                           {protocolo, seqItemPro});
    }
}

// The marks that a client's fixed service was billed for a month, for the services the processed invoices
// billed (and only those invoices: an invoice left for its receipt keeps its marks). The month is the
// invoice's base month, the one the generation marks. A mark another invoice of the office still holds (the
// same client and service billed twice in the month, one of them not undone) stays.
void TKalvoDPCancelarExcluirNotaFiscal::ExcluirServicoFixoFaturado()
{
    // Must run after the loop has filled FProcessadas and before ExecutarComandos: the items of
    // the processed invoices are still in the database only because their deletion is waiting in
    // the batch. First it gathers the marks other invoices still hold, then it queues the deletion
    // of the remaining ones.
    Progresso().SetTextoParcial(L("Processando dados SERVICOFIXOFATURADO..."));
    const auto chaveMarca = [](const QString &cliente, const QString &servico, const QString &competencia) -> QString {
        return cliente + u'/' + servico + u'/' + competencia;
    };
    QSet<QString> processadas, mantidas, clientesVistos;
    for (const TnNotaProcessada &nota : FProcessadas)
        processadas.insert(nota.SerieNS + u'|' + QString::number(nota.NumeroNS));
    for (const TnNotaProcessada &nota : FProcessadas) {
        // Several invoices of one client in one month need a single search, so the pair of client
        // and month is remembered.
        const QString cliente =
            QStringLiteral("%1/%2").arg(nota.CodigoCliente).arg(nota.Competencia.toString(Qt::ISODate));
        if (clientesVistos.contains(cliente))
            continue;
        clientesVistos.insert(cliente);
        // Already cancelled invoices are left out, so they hold no mark. The invoices of this run
        // still come back, because their cancellation is only queued.
        Nutildb::TnSQLResult outras = Nutildb::AbrirSQL(
            L("select SERIENS, NUMERONS, DATABASENS, DATAEMISSAONS from SERVICONOTA where CODIGOESCRIT = ? and "
              "CODIGOCLIENTE = ? and (CANCELADANS is null or CANCELADANS <> '1')"),
            {nota.CodigoEscrit, nota.CodigoCliente});
        for (outras->First(); !outras->Eof(); outras->Next()) {
            const QString serie = outras->Fields(0)->AsString();
            const int numero = outras->Fields(1)->AsInteger();
            const QDate base = outras->Fields(2)->AsDate();
            const QDate mes = base.isValid() ? base : outras->Fields(3)->AsDate();
            // Passed over are the invoices of this run, those without a usable date and those of
            // another month. The month is found as in Executar, base date first and then issue
            // date, and compared by its first day: 15/03/2024 counts as 01/03/2024.
            if (processadas.contains(serie + u'|' + QString::number(numero)) || !mes.isValid() ||
                QDate(mes.year(), mes.month(), 1) != nota.Competencia)
                continue;
            for (const TnRetornoNaoExcluir &m : MarcasDaNota(serie, numero))
                mantidas.insert(chaveMarca(m.CodigoPessoaFin, m.CodigoServicoEscrit, m.Competencia));
        }
    }
    // Two processed invoices that billed the same service to the same client in the same month
    // lead to one deletion only.
    QSet<QString> feitos;
    for (const TnNotaProcessada &nota : FProcessadas) {
        // A mark is considered only if the invoice has an item of that service, so services of the
        // client billed in other invoices are not touched.
        Nutildb::TnSQLResult servicos = Nutildb::AbrirSQL(
            L("select distinct sf.CODIGOSERVICOESCRIT from SERVICOFIXOFATURADO sf where sf.CODIGOESCRIT = ? and "
              "sf.CODIGOPESSOAFIN = ? and sf.COMPETENCIA = ? and exists (select 1 from SERVICONOTAITEM i where "
              "i.CODIGOESCRIT = ? and i.SERIENS = ? and i.NUMERONS = ? and i.CODIGOSERVICOESCRIT = "
              "sf.CODIGOSERVICOESCRIT)"),
            {nota.CodigoEscrit, nota.CodigoCliente, nota.Competencia, nota.CodigoEscrit, nota.SerieNS, nota.NumeroNS});
        Progresso().SetTextoParcial(L("Excluindo dados SERVICOFIXOFATURADO..."));
        for (servicos->First(); !servicos->Eof(); servicos->Next()) {
            const int servico = servicos->Fields(0)->AsInteger();
            const QString chave = QStringLiteral("%1/%2/%3")
                                      .arg(nota.CodigoCliente)
                                      .arg(servico)
                                      .arg(nota.Competencia.toString(Qt::ISODate));
            if (feitos.contains(chave))
                continue;
            feitos.insert(chave);
            // The key is compared as text, so the month has to be written just as MarcasDaNota
            // gives it, day/month/year. The ISO form used in feitos is separate and would not
            // match here.
            if (mantidas.contains(chaveMarca(QString::number(nota.CodigoCliente), QString::number(servico),
                                             nota.Competencia.toString(L("dd/MM/yyyy")))))
                continue;
            Progresso().SetTextoParcial(L("Excluíndo dados de serviço fixo faturado no período..."));
            FBlockCommand->Add(L("delete from SERVICOFIXOFATURADO where CODIGOESCRIT = ? and CODIGOPESSOAFIN = ? and "
                                 "CODIGOSERVICOESCRIT = ? and COMPETENCIA = ?"),
                               {nota.CodigoEscrit, nota.CodigoCliente, servico, nota.Competencia});
        }
    }
}

void TKalvoDPCancelarExcluirNotaFiscal::ExecutarComandos()
{
    Progresso().SetTextoParcial(L("Atualizando configuração no banco de dados..."));
    // Here the collected statements reach the database, on the connection whose transaction
    // Executar opened. An error goes up to Executar, which rolls back these statements and the
    // cash transactions already removed.
    FBlockCommand->Executar(&nDMConexao());
}

// Shows the invoices that were left out, one tree node for each reason with the invoices under it.
// It is called after the commit. The second list is filled only in a deletion, which is why its
// text is fixed while the first takes its verb from the operation.
void TKalvoDPCancelarExcluirNotaFiscal::Relatar()
{
    const auto lista = [this](const QList<TnNotaProcessada> &notas, const QString &titulo) {
        TnMsgTreeNode *pai = MsgTree(tmAviso, titulo);
        for (const TnNotaProcessada &n : notas)
            MsgTree(tmInformacao, FormatarNota(n.SerieNS, n.NumeroNS), pai);
    };
    if (!FRecebidas.isEmpty()) {
        const int q = int(FRecebidas.size());
        lista(FRecebidas,
              q == 1
                  ? L("%1 Nota Fiscal não %2, existe recebimento para a mesma!").arg(q).arg(Verbo(FCancelarNota, false))
                  : L("%1 Notas Fiscais não %2, existem recebimentos para as mesmas!")
                        .arg(q)
                        .arg(Verbo(FCancelarNota, true)));
    }
    if (!FAnteriores.isEmpty()) {
        const int q = int(FAnteriores.size());
        lista(FAnteriores, q == 1 ? L("%1 Nota Fiscal não excluída por ser anterior a última recebida!").arg(q)
                                  : L("%1 Notas Fiscais não excluídas por serem anteriores a última recebida!").arg(q));
    }
}

void TKalvoDPCancelarExcluirNotaFiscal::Executar()
{
    TnDMPowerParam::Executar();
    // The lists belong to a single run and are emptied before any check can return, so a refused
    // run does not keep the invoices of the previous one.
    FProcessadas.clear();
    FRecebidas.clear();
    FAnteriores.clear();
    FNotasNFSe.clear();
    LerParametros();
    FBlockCommand = std::make_unique<TBlockCommand>(nDMConexao().PegarTipoCon());

    if (!ValidarOperacao())
        return;
    if (!ConfirmarOperacao())
        Abort();
    if (!VerificarNotasProtocoladas())
        return;

    AbrirSelecao();
    // The last received number limits deletion only. For the other operations it stays 0 and the
    // query is not made.
    FUltimoRecebido = FOperacao == opExcluir ? UltimoDocumentoRecebido() : 0;
    TnFraProgresso &progresso = Progresso();
    progresso.MostrarMultiplo();
    progresso.ConfigurarProgressoTotal(0, 4);

    // An empty selection opens no transaction and goes straight to the final message.
    if (!cdsServicoNota->IsEmpty()) {
        progresso.SetTextoTotal(FCancelarNota ? L("Cancelamento da Nota Fiscal") : L("Exclusão da Nota Fiscal"));
        TnDMConexao &con = nDMConexao();
        con.StartTransaction();
        try {
            AbrirDadosTrabalho();
            TnClientDataSet &sel = *cdsServicoNota;
            progresso.ConfigurarProgressoParcial(sel);
            for (sel.First(); !sel.Eof(); sel.Next()) {
                TnNotaProcessada nota;
                nota.CodigoEscrit = sel.FieldByName(L("CODIGOESCRIT"))->AsInteger();
                nota.SerieNS = sel.FieldByName(L("SERIENS"))->AsString().trimmed();
                nota.NumeroNS = sel.FieldByName(L("NUMERONS"))->AsInteger();
                nota.CodigoCliente = sel.FieldByName(L("CODIGOCLIENTE"))->AsInteger();
                // The month billed is the base date's, or the issue date's when there is no base
                // date, always reduced to day 1. The marks in SERVICOFIXOFATURADO are searched by
                // this exact date.
                const QDate base = sel.FieldByName(L("DATABASENS"))->AsDate();
                const QDate mes = base.isValid() ? base : sel.FieldByName(L("DATAEMISSAONS"))->AsDate();
                nota.Competencia = QDate(mes.year(), mes.month(), 1);
                progresso.IncProgressoParcial();

                // Only the end of a series can be deleted, so that no gap is left. With 8, 9 and
                // 10 in the series, selecting all three removes 10, then 9, then 8, as each leaves
                // the set in turn. Selecting only 8 and 9 removes neither, because 10 is still
                // there.
                if (FOperacao == opExcluir) {
                    bool posterior = false;
                    for (int n = nota.NumeroNS + 1; n <= FMaiorNumeroSerie && !posterior; ++n)
                        posterior = FNumerosSerie.contains(n);
                    if (posterior) {
                        progresso.SetTextoParcial(L("Verificando as notas a serem excluídas..."));
                        continue;
                    }
                    // Only lower numbers stop here. The invoice whose number equals the last
                    // received one goes on to the receipt test below, which gives it the more
                    // exact reason.
                    if (nota.NumeroNS < FUltimoRecebido) {
                        FAnteriores << nota;
                        continue;
                    }
                }
                // A received invoice stays in FNumerosSerie, so in a deletion it also holds back
                // all the lower numbers of the series.
                if (FNumerosRecebidos.contains(nota.NumeroNS)) {
                    FRecebidas << nota;
                    continue;
                }
                // A null protocol is passed as 0, which DesfazerNota takes as no protocol.
                const QVariant protocolo = sel.FieldByName(L("CODIGOPROTOCOLO"))->Value();
                DesfazerNota(nota, protocolo.isNull() ? 0 : protocolo.toLongLong(),
                             sel.FieldByName(L("SEQITEMPRO"))->AsInteger());
                FProcessadas << nota;
                // The data for the municipality is copied now because CancelarNFSe runs at the
                // end, after the commit, when cdsServicoNota has already been released. Series and
                // number are padded as in FormatarNota: number 42 goes as 000042.
                if (FCancelarNFSE) {
                    TnNFSe e;
                    e.Protocolo = sel.FieldByName(L("PROTOCOLORECEB"))->AsString().trimmed();
                    e.Serie = Nutil::PreencherEsquerda(nota.SerieNS, 5);
                    e.NumeroRps = QStringLiteral("%1").arg(nota.NumeroNS, 6, 10, QLatin1Char('0'));
                    e.NumeroNfse = sel.FieldByName(L("NFSENUMERO"))->AsString().trimmed();
                    e.CodigoMunicipio = sel.FieldByName(L("CODIGORAIS"))->AsString().trimmed();
                    e.CodigoVerificacao = sel.FieldByName(L("NFSECODIGOVERIF"))->AsString().trimmed();
                    e.NumeroLote = sel.FieldByName(L("NUMEROLOTERPS"))->AsInteger();
                    e.CodigoEscrit = nota.CodigoEscrit;
                    FNotasNFSe << e;
                }
                // With this number out of the set, the next lower invoice can count as the last of
                // the series.
                FNumerosSerie.remove(nota.NumeroNS);
                progresso.SetTextoParcial(L("Carregando %1 Nota(s) Fiscal(is)...").arg(FProcessadas.size()));
            }
            progresso.IncProgressoTotal();
            progresso.SetTextoTotal(L("Processando informações tabela SERVICOFIXOFATURADO"));
            // The whole list must be ready first, since a mark is kept or removed according to
            // which invoices are in the run.
            if (!FProcessadas.isEmpty())
                ExcluirServicoFixoFaturado();
            progresso.IncProgressoTotal();
            progresso.SetTextoTotal(L("Enviando ao banco de dados..."));
            ExecutarComandos();
            progresso.SetTextoTotal(L("Aplicando atualizações..."));
            con.Commit();
        } catch (...) {
            // Besides undoing the database work, the lists and the NFS-e state are cleared, so
            // nothing remains that could lead to asking the municipality to cancel invoices that
            // were kept.
            con.RollBack();
            FProcessadas.clear();
            FNotasNFSe.clear();
            FCancelarNFSE = false;
            FCancelarGenerico.reset();
            throw;
        }
        // From here on the work is committed, so the report and the refresh of the other modules
        // deal with final data.
        Relatar();
        for (const char *classe :
             {"TKalvoDMServicoNota", "TKalvoDMServicoVariavel", "TKalvoDMContaReceber", "TKalvoDCContaReceber"})
            AtualizarDM(L(classe));
    }

    // Read before the next line releases the selection, because it is needed again further down.
    const bool selecaoVazia = cdsServicoNota->IsEmpty();
    cdsServicoNota.reset();
    // The list is empty both when nothing matched the filters and when all the matches were left
    // out; in the second case Relatar may already have given the reasons.
    if (FProcessadas.isEmpty()) {
        MsgTree(tmInformacao, L("Nenhuma Nota Fiscal foi %1!").arg(Verbo(FCancelarNota, false)));
    } else {
        const int q = int(FProcessadas.size());
        TnMsgTreeNode *pai = MsgTree(
            tmAviso,
            (q == 1 ? L("%1 Nota Fiscal %2!") : L("%1 Notas Fiscais %2!")).arg(q).arg(Verbo(FCancelarNota, q != 1)));
        for (const TnNotaProcessada &n : FProcessadas)
            MsgTree(tmInformacao, FormatarNota(n.SerieNS, n.NumeroNS), pai);
        MsgTree(tmSucesso, L("Concluído!"));
    }
    if (!selecaoVazia) {
        progresso.SetTextoTotal(L("Cancelando NFS-e..."));
        // The request comes after the commit because an answer from the municipality cannot be
        // rolled back. The complements already carry status 3 by then.
        if (FCancelarNFSE)
            CancelarNFSe();
    }
    FCancelarGenerico.reset();
    // The total was set to 4: two steps are counted inside the transaction and the last two here.
    progresso.IncProgressoTotal(2);
    progresso.Esconder();
}

KALVO_REGISTER_CLASS(TKalvoDPCancelarExcluirNotaFiscal);
