// "Consultar Lote de RPS": the consultation of each lot of the office.
#include "billing/nfse/core/KalvoDPConsultarLoteRPSBase.h"

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/core/Mensagens.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Selecao.h"
#include "framework/nfse/SistemaNFSe.h"

// Consults the sent lots of one office. Executar turns the lot text into lot numbers and hands
// them one at a time to ConsultarLote, which creates the consultation of the office's NFS-e
// system, fills it from this panel and runs it. A lot whose LOTERPSPROTOCOLO row has STATUS '1'
// and no protocol is diverted first: it is reported, asked RPS by RPS, or offered for release.
// That row is the state the steps share, so the release and the recording as sent repeat the same
// condition before they touch it. Office and lot are read again from the panel's parameters at
// each step.
void TKalvoDPConsultarLoteRPSBase::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TKalvoDPConsultarLoteRPSBase"), L("110 Arquivos"), L("Consultar Lote de RPS"), 20);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
}

void TKalvoDPConsultarLoteRPSBase::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The NFS-e of each lot are stored in a transaction of their own.
    SetTransacaoExecucao(false);
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    // The parameters are the ones the single-lot consultation declares, so the aliases
    // PrepararConsulta copies later are the same on both sides. They must exist before the handler
    // below and the first ConfigurarCamposPorSistema, which look them up by alias.
    TKalvoDPConsultarLoteRPS::AdicionarParametrosConsulta(p);
    // Only the office has consequences for other fields. When AjustarLotePorEscritorio clears the
    // lot, that change carries another alias, so it cannot start the handler's work again.
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) {
        if (item.Alias().compare(L("pCodigoEscrit"), Qt::CaseInsensitive) == 0) {
            ConfigurarCamposPorSistema();
            AjustarLotePorEscritorio();
        }
    };
    ConfigurarCamposPorSistema();
}

void TKalvoDPConsultarLoteRPSBase::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // The form is kept because PrepararConsulta passes it on to each consultation. The field rules
    // are applied again here, after the base class has configured the form.
    FForm = form;
    ConfigurarCamposPorSistema();
}

void TKalvoDPConsultarLoteRPSBase::ConfigurarCamposPorSistema()
{
    // The office typed in the panel, else the office of the selection.
    int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    if (escrit <= 0)
        escrit = nDMDBXDataModel().Values.Text(L("gCodigoEscrit")).trimmed().toInt();
    // System 21 reads the answer from a file, so the source file is shown and required and the
    // destination folder is disabled; other systems get the reverse. The folder's visibility is
    // left alone, only its enabled and required states change.
    const bool arquivo = PegarSistemaNFSeEscritorio(escrit) == 21;
    EdEnabledField(L("pNomeArquivoOrigem"), arquivo);
    EdRequiredField(L("pNomeArquivoOrigem"), arquivo);
    EdVisibleField(L("pNomeArquivoOrigem"), arquivo);
    EdEnabledField(L("pPastaDestino"), !arquivo);
    EdRequiredField(L("pPastaDestino"), !arquivo);
}

bool TKalvoDPConsultarLoteRPSBase::IntegraNfseApiTerceiros()
{
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    if (escrit <= 0)
        return false;
    // The office leads to its establishment and that one to its municipality, whose flag decides.
    // A null or non-numeric flag converts to 0 and counts as no integrator.
    const QVariant v = nDMSQLDataSet::PegarValorCampo(
        L("MUNICIPIO M join ESTAB ES on ES.SIGLAESTADO = M.SIGLAESTADO and ES.CODIGOMUNIC = M.CODIGOMUNIC join "
          "ESCRITORIO E on E.CODIGOEMPRESA = ES.CODIGOEMPRESA and E.CODIGOESTAB = ES.CODIGOESTAB"),
        L("M.INTEGRARNFSEAPITERC"), L("E.CODIGOESCRIT = ?"), {escrit});
    return v.toString().trimmed().toInt() != 0;
}

void TKalvoDPConsultarLoteRPSBase::AjustarLotePorEscritorio()
{
    // An office whose municipality issues NFS-e through an integrator consults the lots its integrator answered
    // for: a single lot number typed for another office stays only when this one has such a lot. Other offices keep
    // what was typed (their lots may be read from a file or predate the lot protocols).
    TnpqParamItem *lote = EdFindFieldControl(L("pNumeroLoteRPS"));
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    if (!lote || escrit <= 0 || !IntegraNfseApiTerceiros())
        return;
    // Only a plain number passes the conversion: "12" is looked up for the new office, while "5-9"
    // or "5;7" sets ok to false and the text is kept.
    bool ok = false;
    const int numero = lote->GetAsString().trimmed().toInt(&ok);
    if (!ok || numero <= 0)
        return; // empty, or a list of lots: left as typed
    if (!nDMSQLDataSet::PegarTemRegistro(L("LOTERPSAPITERCEIROS"), L("CODIGOESCRIT = ? and NUMEROLOTERPS = ?"),
                                         {escrit, numero}))
        lote->Clear();
}

QList<int> TKalvoDPConsultarLoteRPSBase::PegarLotesConsulta()
{
    QList<int> lotes;
    const QString escrit = Param(L("pCodigoEscrit")).GetAsString().trimmed();
    const QString texto = Param(L("pNumeroLoteRPS")).GetAsString().trimmed();
    // A blank office or lot ends here with an empty list, so blank lot text never reaches the
    // filter builder.
    if (escrit.isEmpty() || texto.isEmpty())
        return lotes;
    const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("NUMEROLOTERPS"), texto);
    // The interval filter brings its own placeholders, which follow the office's in the statement;
    // the office must therefore stay first in the parameter list. Numbers typed without a protocol
    // row simply drop out: for "5-9" with rows for 6 and 8, the result is 6 and 8.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(L("select NUMEROLOTERPS from LOTERPSPROTOCOLO where CODIGOESCRIT = ? "
                                                 "and ") +
                                                   c.sql + L(" order by NUMEROLOTERPS"),
                                               QVariantList{escrit.toInt()} + c.params);
    for (r->First(); !r->Eof(); r->Next())
        lotes << r->FieldByName(L("NUMEROLOTERPS"))->AsInteger();
    return lotes;
}

void TKalvoDPConsultarLoteRPSBase::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens();
    const QList<int> lotes = PegarLotesConsulta();
    // A city that answers an uploaded file with a return file (system 21) keeps no lot protocol: the file named is
    // read for the lot typed.
    if (lotes.isEmpty() && PegarSistemaNFSeEscritorio(Param(L("pCodigoEscrit")).GetAsIntegerDef(0)) == 21) {
        // No row can supply the number for this system, so the typed value goes straight to
        // ConsultarLote, and the return leaves before the message about a missing protocol.
        ConsultarLote(Param(L("pNumeroLoteRPS")).GetAsIntegerDef(0));
        return;
    }
    // Nothing to consult is said, not passed over in silence.
    if (lotes.isEmpty())
        MsgTree(tmErro, L("Não existe protocolo de recebimento para o número de lote RPS informado."));
    // ConsultarLote turns an EConsultarLote into an error line, so one refused lot does not hold
    // back the next. An exception outside that type leaves the loop and ends the run.
    for (int lote : lotes)
        ConsultarLote(lote);
}

QString TKalvoDPConsultarLoteRPSBase::TextoConclusao(const TnResultadoExecucao &r) const
{
    return ConclusaoConsulta(*this, TnDMPowerParam::TextoConclusao(r), r);
}

bool TKalvoDPConsultarLoteRPSBase::TratarReservaSemProtocolo(int numeroLote)
{
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    // A null protocol and an empty one both count as missing. Once a protocol is stored or the
    // status has moved on, no row matches, the method returns false and ConsultarLote goes on with
    // the normal consultation.
    Nutildb::TnSQLResult r =
        Nutildb::AbrirSQL(L("select DATAEMISSAO, SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM from LOTERPSPROTOCOLO "
                            "where CODIGOESCRIT = "
                            "? and NUMEROLOTERPS = ? and STATUS = '1' and coalesce(PROTOCOLORECEB, '') = ''"),
                          {escrit, numeroLote});
    r->First();
    if (r->IsEmpty())
        return false;
    const QDateTime quando = r->FieldByName(L("DATAEMISSAO"))->AsDateTime();
    const QString desde = quando.isValid() ? quando.toString(L("dd/MM/yyyy HH:mm")) : L("(data desconhecida)");
    // With the limit of 10 minutes, a reservation 599 seconds old is still taken as a send under
    // way, and one of 600 seconds is not. A date ahead of this machine's clock gives a negative
    // age and also counts as under way. An invalid date cannot be aged, so it is handled as a send
    // that ended.
    if (quando.isValid() && quando.secsTo(QDateTime::currentDateTime()) < kMinutosEnvioEmAndamento * 60) {
        MsgTree(tmAviso, L("O lote RPS nº %1 está reservado para um envio em andamento desde %2; consulte-o quando o "
                           "envio terminar.")
                             .arg(numeroLote)
                             .arg(desde));
        return true;
    }
    const QString inicio = r->FieldByName(L("NUMERONSINICIO"))->AsString();
    // Without a first RPS number there is no range to ask for, so the per-RPS consultation is
    // skipped and the message below speaks of the lot as a whole instead of its invoices.
    if (!inicio.isEmpty())
        if (std::unique_ptr<TnDMPowerParam> c = CriarConsultaCadaRps()) {
            ConsultarReservaPorRps(*c, numeroLote, desde, r->FieldByName(L("SERIERPSORIGINAL"))->AsString(),
                                   inicio.toInt(), r->FieldByName(L("NUMERONSFIM"))->AsInteger());
            return true;
        }
    const QString notas = inicio.isEmpty() ? L("o lote foi recebido")
                                           : L("as notas %1 a %2 da série %3 foram recebidas")
                                                 .arg(inicio, r->FieldByName(L("NUMERONSFIM"))->AsString(),
                                                      r->FieldByName(L("SERIERPSORIGINAL"))->AsString());
    MsgTree(tmAviso, L("O lote RPS nº %1 foi reservado em %2 para um envio que não terminou (o programa foi "
                       "interrompido durante o envio): não há protocolo da prefeitura para consultar. Verifique no "
                       "site da prefeitura se %3.")
                         .arg(numeroLote)
                         .arg(desde, notas));
    OferecerLiberarReserva(numeroLote);
    return true;
}

void TKalvoDPConsultarLoteRPSBase::OferecerLiberarReserva(int numeroLote)
{
    // Releasing needs a person's answer about what the city received. A run without a window
    // therefore only says where to do it and keeps the reservation.
    if (!ExecucaoInterativa()) {
        MsgTree(tmInformacao, L("Para liberar a reserva de um lote que a prefeitura não recebeu, consulte o lote pela "
                                "janela \"Consultar Lote de RPS\"."));
        return;
    }
    const QString pergunta = L("A prefeitura não recebeu o lote RPS nº %1? Deseja liberar a reserva, para que o "
                               "número e as notas possam ser enviados de novo?")
                                 .arg(numeroLote);
    // Result 0 is the first button, "Sim"; every other result leaves the reservation in place.
    if (Ndialogs::nMessageDlg(pergunta, mtConfirmation, {L("Sim"), L("Não")}) != 0)
        return;
    TnTransacao t(nDMConexao());
    // The condition is repeated in the delete because the row may change while the question is
    // open. If a protocol has arrived meanwhile, nothing matches, n is 0 and no release is
    // announced.
    const int n = Nutildb::ExecutarSQLDireto(
        L("delete from LOTERPSPROTOCOLO where CODIGOESCRIT = ? and NUMEROLOTERPS = ? and STATUS = '1' and "
          "coalesce(PROTOCOLORECEB, '') = ''"),
        {Param(L("pCodigoEscrit")).GetAsIntegerDef(0), numeroLote});
    t.Commit();
    if (n > 0)
        MsgTree(tmSucesso, L("A reserva do lote RPS nº %1 foi liberada.").arg(numeroLote));
}

std::unique_ptr<TnDMPowerParam> TKalvoDPConsultarLoteRPSBase::CriarConsultaCadaRps()
{
    const int sistema = PegarSistemaNFSeEscritorio(Param(L("pCodigoEscrit")).GetAsIntegerDef(0));
    try {
        std::unique_ptr<TnDMPowerParam> c = TnNfseFactory::CriarDPConsulta(sistema);
        // This pointer only inspects the object; ownership stays with c, which is returned to the
        // caller or destroyed on leaving the block. Null is thus the answer for a system without a
        // consultation, for one of another class and for one that does not ask RPS by RPS.
        const auto *consulta = dynamic_cast<const TKalvoDPConsultarLoteRPS *>(c.get());
        if (consulta && consulta->ConsultaCadaRpsDoLote())
            return c;
    } catch (const EnException &) {
        // No consultation of its own: the reservation is only explained.
    }
    return nullptr;
}

// The city gave no protocol, but it answers for each RPS: what it received of the lot is asked RPS by RPS and its
// NFS-e stored. A lot the city issued NFS-e from is recorded as sent (its number is used); of a lot the city has no
// NFS-e from, the reservation may be released.
void TKalvoDPConsultarLoteRPSBase::ConsultarReservaPorRps(TnDMPowerParam &c, int numeroLote, const QString &desde,
                                                          const QString &serie, int inicio, int fim)
{
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    MsgTree(tmAviso, L("O lote RPS nº %1 foi reservado em %2 para um envio que não terminou (o programa foi "
                       "interrompido durante o envio): não há protocolo da prefeitura. Os RPS %3 a %4 da série %5 "
                       "são consultados um a um para saber o que a prefeitura recebeu.")
                         .arg(numeroLote)
                         .arg(desde)
                         .arg(inicio)
                         .arg(fim)
                         .arg(serie.trimmed()));
    PrepararConsulta(c, numeroLote);
    // The static_cast relies on CriarConsultaCadaRps, which returns only objects that passed the
    // dynamic_cast to this class; a caller with any other object would break it. The flag has to
    // be set before Executar runs.
    static_cast<TKalvoDPConsultarLoteRPS &>(c).FConsultarReserva = true;
    try {
        c.Executar();
    } catch (const EConsultarLote &e) {
        // A failed consultation says nothing about what the city received, so the reservation is
        // neither released nor recorded as sent.
        MsgTree(tmErro, e.Message());
        return;
    }
    // What counts is the stored result, not what this run returned: an RPS of the range is
    // received once its complement has an NFSENUMERO, even if an earlier consultation stored it.
    Nutildb::TnSQLResult qtd =
        Nutildb::AbrirSQL(L("select count(*) as QTD from SERVICONOTACOMPLEM where CODIGOESCRIT = ? and SERIENS = ? and "
                            "NUMERONS between ? and ? and NFSENUMERO is not null"),
                          {escrit, serie, inicio, fim});
    qtd->First();
    const int recebidos = qtd->FieldByName(L("QTD"))->AsInteger();
    if (recebidos == 0) {
        MsgTree(tmAviso, L("A prefeitura não informou NFS-e de nenhum RPS do lote RPS nº %1.").arg(numeroLote));
        OferecerLiberarReserva(numeroLote);
        return;
    }
    // Received: the lot stays as sent, and the office's next lot comes after it.
    TnTransacao t(nDMConexao());
    // Both updates commit together, so the lot is not marked as sent without the office's counter
    // following. The reservation condition keeps a row that gained a protocol in the meantime
    // untouched.
    Nutildb::ExecutarSQLDireto(L("update LOTERPSPROTOCOLO set STATUS = '2' where CODIGOESCRIT = ? and NUMEROLOTERPS = "
                                 "? and STATUS = '1' and coalesce(PROTOCOLORECEB, '') = ''"),
                               {escrit, numeroLote});
    // The counter only moves up: for lot 12, a stored 9 or null becomes 12, while 15 stays 15.
    Nutildb::ExecutarSQLDireto(L("update CFGESCRITORIO set NUMEROLOTE = ? where CODIGOESCRIT = ? and (NUMEROLOTE is "
                                 "null or NUMEROLOTE < ?)"),
                               {numeroLote, escrit, numeroLote});
    t.Commit();
    // Both ends of the range belong to the lot: RPS 101 to 110 gives 110 - 101 + 1 = 10.
    MsgTree(tmSucesso, L("A prefeitura recebeu o lote RPS nº %1: %2 de %3 RPS têm NFS-e. O lote fica registrado como "
                         "enviado.")
                           .arg(numeroLote)
                           .arg(recebidos)
                           .arg(fim - inicio + 1));
}

void TKalvoDPConsultarLoteRPSBase::PrepararConsulta(TnDMPowerParam &c, int numeroLote)
{
    c.SetMsgTreeLista(GetMsgTreeLista());
    // A parameter the consultation does not have is skipped, since not every system's consultation
    // need declare all three.
    for (const char *a : {"pCodigoEscrit", "pPastaDestino", "pNomeArquivoOrigem"})
        if (TnpqParamItem *item = c.EdFindFieldControl(L(a)))
            item->SetAsString(Param(L(a)).GetAsString());
    // The consultation works on one lot, so it gets the single number and not the panel's text,
    // which may be a list such as "5-9;12".
    if (TnpqParamItem *item = c.EdFindFieldControl(L("pNumeroLoteRPS")))
        item->SetAsInteger(numeroLote);
    if (auto *consulta = dynamic_cast<TKalvoDPConsultarLoteRPS *>(&c)) {
        // FProcessoUser is a QPointer and turns null when its object is destroyed; in that case,
        // or when none was set, this panel takes its place.
        consulta->SetProcessoUser(FProcessoUser ? FProcessoUser.data() : this);
        consulta->SetCertSelecionado(FCertificado);
        consulta->FForm = FForm.data();
    } else {
        // A consultation of another class receives the certificate through the Qt property system
        // by name; if it declares no such property, Qt just attaches a dynamic one.
        c.setProperty("CertSelecionado", FCertificado);
    }
}

void TKalvoDPConsultarLoteRPSBase::ConsultarLote(int numeroLote)
{
    // This check comes first because a reservation has no protocol, and the normal consultation
    // would have nothing to ask the city with.
    if (TratarReservaSemProtocolo(numeroLote))
        return;
    try {
        const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
        // Each lot gets a new consultation object, so nothing read for one lot is carried into the
        // next.
        std::unique_ptr<TnDMPowerParam> c = TnNfseFactory::CriarDPConsulta(PegarSistemaNFSeEscritorio(escrit));
        PrepararConsulta(*c, numeroLote);
        c->Executar();
    } catch (const EConsultarLote &e) {
        TnMsgTreeNode *no = MsgTree(tmErro, e.Message());
        // When the office has no NFS-e system at all, a line under the error tells the clerk where
        // to configure it.
        if (PegarSistemaNFSeEscritorio(Param(L("pCodigoEscrit")).GetAsIntegerDef(0)) == nSistemaNFSe::Nenhum)
            MsgTree(tmGrupo, nMensagens::KalvoSOndeConfigurarSistemaNfse(), no);
    }
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSBase);
