// The lot consultation base and the NFS-e store.
#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"

#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/ConclusaoAnteriores.h"
#include "framework/modules/MsgTree.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Nutildb;

namespace
{
// A column missing from the query and a null one both read as empty text, so the comparisons in
// the store treat a null database value and an empty text from the city as the same.
QString Texto(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds->FindField(L(coluna));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// The date-time of a hand-over text; null for an empty text; an unreadable one throws.
QVariant DataDoTexto(const QString &texto, const TNFSeGerada &n)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    // The longer format goes first, and each has to match the whole text: "05/03/2024" fails the
    // first and is read by the second as midnight of that day.
    for (const char *formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, L(formato));
        if (d.isValid())
            return d;
    }
    // Anything else is taken as the XML form. The converter's own error is replaced by one that
    // names the NFS-e and its RPS, since the converter sees just the bare text and a lot can hold
    // many invoices.
    try {
        return TnUtilNFSE::DateTimeXMLToDateTime(t);
    } catch (const EnException &) {
        throw EnException(L("A data \"%1\" da NFS-e nº %2 (RPS %3 série %4) não pôde ser lida; nenhuma NFS-e da "
                            "consulta foi gravada.")
                              .arg(t, n.NumeroNfse, n.NumeroRps, n.SerieRps));
    }
}
} // namespace

// Works through the list inside one transaction and sorts each NFS-e by whether the update found
// its complement row. Example: of 5 NFS-e, one without a row and two already held as given, the
// result is 4 in Gravadas, 1 in SemComplemento and Anteriores = 2; the two are also among the 4.
TnNfseArmazenadas AtualizarDadosServicoNotaComplem(const TNFSeGeradaArray &lista)
{
    TnNfseArmazenadas a;
    TnTransacao t(nDMConexao());
    for (const TNFSeGerada &n : lista) {
        // Both dates are converted before this NFS-e touches the database; an unreadable one
        // throws out of the loop, past the commit, and so drops the updates of the earlier ones
        // too.
        const QVariant emissao = DataDoTexto(n.DataEmissao, n);
        const QVariant cancelamento = DataDoTexto(n.DataCancelamento, n);
        // A complement that already holds this NFS-e as the city gives it now was stored by an earlier consultation.
        TnSQLResult antes = AbrirSQL(L("select NFSENUMERO, NFSESTATUS, NFSECODIGOVERIF, NFSECODIGOVERIFCANCEL from "
                                       "SERVICONOTACOMPLEM where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                                     {n.CodigoEscrit.trimmed().toInt(), n.SerieRps, n.NumeroRps.trimmed().toInt()});
        antes->First();
        // This has to be tested before the update below, after which the row would match its own
        // new values. Number, status and both codes are compared, the dates are not; an NFS-e
        // without a number never counts as stored earlier.
        if (!antes->IsEmpty() && !n.NumeroNfse.trimmed().isEmpty() &&
            Texto(antes.get(), "NFSENUMERO") == n.NumeroNfse.trimmed() &&
            Texto(antes.get(), "NFSESTATUS") == n.Status.trimmed() &&
            Texto(antes.get(), "NFSECODIGOVERIF") == n.CodigoVerificacao.trimmed() &&
            Texto(antes.get(), "NFSECODIGOVERIFCANCEL") == n.CodigoVerificacaoCancelamento.trimmed())
            ++a.Anteriores;
        // The update also runs for an NFS-e already held, so its dates are refreshed. The row
        // count decides the list: zero rows means that the RPS has no complement, which is
        // reported later and does not stop the others.
        const int linhas = ExecutarSQLDireto(
            L("update SERVICONOTACOMPLEM set NFSESTATUS = ?, NFSECODIGOVERIF = ?, NFSEDATAEMISSAO = ?, NFSENUMERO = ?, "
              "NFSECANCELAMENTODATA = ?, NFSECODIGOVERIFCANCEL = ? where CODIGOESCRIT = ? and SERIENS = ? and "
              "NUMERONS = ?"),
            {n.Status, n.CodigoVerificacao, emissao, n.NumeroNfse, cancelamento, n.CodigoVerificacaoCancelamento,
             n.CodigoEscrit.trimmed().toInt(), n.SerieRps, n.NumeroRps.trimmed().toInt()});
        (linhas > 0 ? a.Gravadas : a.SemComplemento) << n;
    }
    // Reached when no NFS-e of the list has thrown; an empty list commits with nothing written.
    t.Commit();
    return a;
}

// Accepts either the consultation or the run behind it: TratarRetornoWSAtualizarRPS passes itself,
// the ABRASF consultation passes its ProcessoUser(). Both end at the same run.
bool RelatarNfseSemComplemento(TnDMPowerParam &processo, const TnNfseArmazenadas &a)
{
    // A lot consultation reports for the run it belongs to (the consultation menu, or itself).
    TnDMPowerParam *run = &processo;
    if (auto *consulta = dynamic_cast<TKalvoDPConsultarLoteRPS *>(run))
        run = consulta->ProcessoUser();
    // A cast across to the tally class, which a run has only if it also inherits it. Any other run
    // gives null here and gets warnings instead of a tally.
    auto *apuracao = dynamic_cast<TnApuracaoConsultaLote *>(run);
    const bool apurar = apuracao && apuracao->FApurarNfse;
    if (apurar) {
        // Gravadas includes the NFS-e stored earlier; their number is added apart, so that the
        // conclusion can tell them from the new ones. It is a sum, so several answers within one
        // run add up.
        run->ItemGravado(int(a.Gravadas.size()));
        apuracao->FNfseAnteriores += a.Anteriores;
    }
    for (const TNFSeGerada &n : a.SemComplemento) {
        const QString texto = MontarDescrNFSe(n) + L(": o RPS não possui complemento cadastrado no escritório ") +
                              n.CodigoEscrit + L("; a NFS-e não foi gravada.");
        if (apurar)
            run->ItemRecusado(texto);
        else
            run->MsgTree(tmAviso, texto);
    }
    return apurar;
}

// Chooses the closing line of a run from its tally and its message tree. The reason for an empty
// result is looked for when the run was tallied, ended normally and has neither written nor
// refused items; otherwise the base text goes on with the count of earlier NFS-e.
QString TnApuracaoConsultaLote::ConclusaoConsulta(const TnDMPowerParam &run, const QString &base,
                                                  const TnResultadoExecucao &r) const
{
    if (r.Apurado && r.Status == TnStatusExecucao::Concluido && r.Gravados == 0 && r.Recusados == 0) {
        // Nothing stored and nothing refused: the last thing the consultation said tells why (the lot still in
        // processing, the city's refusal, no protocol for the lot); a consultation that only informs, its first line
        // (the lot's situation).
        const QSharedPointer<TnMsgTreeLista> lista = run.GetMsgTreeLista();
        const QList<TnMsgTreeNode *> raizes = lista ? lista->Raizes() : QList<TnMsgTreeNode *>();
        const TnMsgTreeNode *motivo = raizes.isEmpty() ? nullptr : raizes.first();
        // Walks the top-level lines from the last to the first and stops at the first error,
        // warning or success. Information lines are passed over, so the closing "Para mais
        // informações" line does not become the reason; with no such line the first one stays.
        for (auto i = raizes.crbegin(); i != raizes.crend(); ++i) {
            const int tipo = (*i)->Tipo();
            if (tipo == tmErro || tipo == tmAviso || tipo == tmSucesso) {
                motivo = *i;
                break;
            }
        }
        // Trailing stops and colons are cut because one full stop is added below: "Lote em
        // processamento." becomes "Nada foi gravado: Lote em processamento." with a single stop. A
        // text left empty falls back to the base conclusion.
        QString texto = motivo ? motivo->Texto().trimmed() : QString();
        // A line that heads a list ends with a colon.
        while (texto.endsWith(QLatin1Char('.')) || texto.endsWith(QLatin1Char(':')))
            texto.chop(1);
        return texto.isEmpty() ? base : L("Nada foi gravado: ") + texto + L(".");
    }
    return nConclusaoComAnteriores(base, r, FNfseAnteriores, L("nenhuma NFS-e nova"));
}

// Each consultation class calls this with its own name, so they all share one caption and group
// and differ in the class that the action creates.
void TKalvoDPConsultarLoteRPS::AcaoConsultarLote(TnActionList &list, int host, const QString &classe)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, classe, L("00 Arquivos"), L("Consultar Lote de RPS"));
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TKalvoDPConsultarLoteRPS::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPS"));
}

void TKalvoDPConsultarLoteRPS::AdicionarParametrosConsulta(TnpqPowerParam &p)
{
    p.SetCaption(L("Consultar Lote de RPS"));
    p.Add({.Alias = L("pCodigoEscrit"),
           .CtrlType = ntcLinkEdit,
           .Position = 0,
           .Requerid = true,
           .Dicionario = L("CODIGOESCRIT"),
           .Hint = L("Código do Escritório.")});
    p.Add({.Alias = L("pNumeroLoteRPS"),
           .Caption = L("Número Lote RPS"),
           .Position = 5,
           .Requerid = true,
           .Dicionario = L("NUMEROLOTERPS"),
           .Hint = L("Número do Lote RPS Emitido.")});
    p.Add({.Alias = L("pPastaDestino"),
           .Caption = L("Pasta Destino"),
           .Position = 10,
           .Requerid = true,
           .Dicionario = L("DICDIRETORIO"),
           .Hint = L("A Pasta Onde o Arquivo XML da Consulta Será Salvo.")});
    // Optional in the panel because just one system needs it; CarregarParametros makes the check
    // that applies to that system.
    p.Add({.Alias = L("pNomeArquivoOrigem"),
           .Caption = L("Arquivo"),
           .Position = 15,
           .Dicionario = L("DICARQUIVOABRIR"),
           .Hint = L("O Arquivo que contém o dados da consulta."),
           .Visible = false});
}

void TKalvoDPConsultarLoteRPS::DataModuleCreate()
{
    SetMsgTreeExibir(true);
    TnDMPowerParam::DataModuleCreate();
    // The NFS-e of each lot are stored in a transaction of their own.
    SetTransacaoExecucao(false);
    AdicionarParametrosConsulta(npqPowerParam());
}

// The parameters are copied into the fields before Consultar(), which reads the fields and not the
// panel. A derived consultation replaces Consultar() and keeps these steps.
void TKalvoDPConsultarLoteRPS::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens();
    CarregarParametros();
    Consultar();
}

void TKalvoDPConsultarLoteRPS::CarregarParametros()
{
    FParCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    FParNumeroLoteRPS = Param(L("pNumeroLoteRPS")).GetAsIntegerDef(0);
    FParPastaDestino = Param(L("pPastaDestino")).GetAsString().trimmed();
    FParNomeArquivoOrigem = Param(L("pNomeArquivoOrigem")).GetAsString().trimmed();
    // System 21 reads a file of the user's instead of calling a service, so its extension is
    // checked, in any letter case: "lote.TXT" passes, while "lote.xml" and an empty name are
    // refused.
    if (PegarSistemaNFSeEscritorio(FParCodigoEscrit) == 21) {
        if (QFileInfo(FParNomeArquivoOrigem).suffix().toLower() != L("txt"))
            throw EnException(L("Extensão do arquivo é inválida, informe um arquivo de texto .txt"));
    } else {
        // SalvarXmlWS puts the file name straight after the folder with nothing between them, so
        // the folder's closing separator has to be settled here.
        FParPastaDestino = nRegrasRps::ArrumarBarraPathArquivo(FParPastaDestino);
    }
}

// Reads the system again from the office and keeps it in FSistemaNF, which the routes shared by
// several systems can use to tell them apart. A system not listed makes no call.
void TKalvoDPConsultarLoteRPS::Consultar()
{
    FSistemaNF = PegarSistemaNFSeEscritorio(FParCodigoEscrit);
    switch (FSistemaNF) {
    case 2:
        ConsultarLoteRPSBetha();
        break;
    case 3:
    case 6:
    case 58:
        ExecutarNotaControl();
        break;
    case 4:
    case 5:
        ConsultarLoteRPSIPM();
        break;
    case 7:
        ConsultarLoteRPSDSF();
        break;
    case 13:
        ConsultarLoteRPSAbrasf();
        break;
    case 82:
        ConsultarLoteRPSBethaVersao2();
        break;
    default:
        break;
    }
}

// Fills the fields that the requests are built from. FParCodigoEscrit and FParNumeroLoteRPS must
// be set before; it throws EConsultarLote before any request when the office or the lot is not
// found.
void TKalvoDPConsultarLoteRPS::PegarDadosConsulta()
{
    // The municipality is a left join: an office whose city has no row there is still found, with
    // FCodigoRAIS empty and FCodigoFederal 0.
    TnSQLResult escrit = AbrirSQL(
        L("select ES.INSCRFEDERAL, ES.INSCRMUNIC, MU.CODIGOFEDERAL, MU.CODIGORAIS from ESTAB ES join ESCRITORIO E on "
          "E.CODIGOEMPRESA = ES.CODIGOEMPRESA and E.CODIGOESTAB = ES.CODIGOESTAB left join MUNICIPIO MU on "
          "MU.SIGLAESTADO = ES.SIGLAESTADO and MU.CODIGOMUNIC = ES.CODIGOMUNIC where E.CODIGOESCRIT = ?"),
        {FParCodigoEscrit});
    escrit->First();
    if (escrit->IsEmpty())
        throw EConsultarLote(L("Escritório informado não está vinculado a um sistema de NFSe."));
    FCnpjEscrit = Nutil::LimparStrToInteger(Texto(escrit.get(), "INSCRFEDERAL"), L("0"));
    FInscrMunicEscrit = Texto(escrit.get(), "INSCRMUNIC");
    FCodigoRAIS = Texto(escrit.get(), "CODIGORAIS");
    FCodigoFederal = Texto(escrit.get(), "CODIGOFEDERAL").toInt();

    // A reservation (status 1, no protocol) is a lot that was never accepted: there is nothing to consult, unless
    // its RPS are asked for one by one.
    TnSQLResult lote = AbrirSQL(
        L("select PROTOCOLORECEB, STATUS, SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM, DATAEMISSAO from "
          "LOTERPSPROTOCOLO where CODIGOESCRIT = ? and NUMEROLOTERPS = ?") +
            (FConsultarReserva ? QString() : L(" and not (STATUS = '1' and coalesce(PROTOCOLORECEB, '') = '')")),
        {FParCodigoEscrit, FParNumeroLoteRPS});
    lote->First();
    if (lote->IsEmpty())
        throw EConsultarLote(L("Não existe protocolo de recebimento para o número de lote RPS informado."));
    // Can be empty when FConsultarReserva let a reservation through; a caller that sets that flag
    // must not count on a protocol.
    FProtocolo = Texto(lote.get(), "PROTOCOLORECEB");
    FSerieRPSOriginal = Texto(lote.get(), "SERIERPSORIGINAL");
    FNumeroNSInicio = Texto(lote.get(), "NUMERONSINICIO").toInt();
    FNumeroNSFim = Texto(lote.get(), "NUMERONSFIM").toInt();
    TnField *d = lote->FindField(L("DATAEMISSAO"));
    FDataEmissao = d && !d->IsNull() ? d->AsDateTime() : QDateTime();

    // Searched by the first RPS of the lot's range, so the number and series read above are needed
    // first. No row leaves the identifier empty.
    const QVariant id = nDMSQLDataSet::PegarValorCampo(L("LOTERPSAPITERCEIROS"), L("IDNOTATERCEIROS"),
                                                       L("CODIGOESCRIT = ? and NUMERONS = ? and SERIENS = ?"),
                                                       {FParCodigoEscrit, FNumeroNSInicio, FSerieRPSOriginal});
    FIDNotaTerceiros = id.isNull() ? QString() : id.toString();
}

// Stores first and reports afterwards, so a failure in the store leaves no success line behind.
// The number shown is of NFS-e written: 5 answered with 1 lacking a complement reads as 4, and the
// fifth gets a line of its own.
void TKalvoDPConsultarLoteRPS::TratarRetornoWSAtualizarRPS(const TRetornoWS &r)
{
    if (r.Sucesso) {
        const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(r.Nfse);
        MostrarMensagemNaTree(
            L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ").arg(a.Gravadas.size()),
            tmSucesso, MontarArrayDescrNFSeGeradas(a.Gravadas));
        RelatarNfseSemComplemento(*this, a);
    } else {
        MostrarMensagemNaTree(
            L("O sistema da prefeitura recusou o lote RPS devido a %1 problema(s).").arg(r.Mensagens.size()), tmErro,
            r.Mensagens);
    }
    MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + r.NomeArquivoResposta);
}

// The time stamp goes down to milliseconds so that repeated consultations of one lot keep separate
// files. Folder "/nfse/", system "Betha", service "Consulta" and lot 12 give
// "/nfse/Betha_Consulta_LOTE-12_" plus the stamp and ".xml".
QString TKalvoDPConsultarLoteRPS::SalvarXmlWS(const QString &conteudo, const QString &nomeSistemaNFSe,
                                              const QString &nomeServico)
{
    const QString arquivo = FParPastaDestino + nomeSistemaNFSe + L("_") + nomeServico + L("_LOTE-") +
                            QString::number(FParNumeroLoteRPS) + L("_") +
                            QDateTime::currentDateTime().toString(L("yyMMddHHmmsszzz")) + L(".xml");
    TnXMLDocument::CarregarTexto(conteudo)->SalvarArquivo(arquivo);
    return arquivo;
}

// An empty date stays empty, which the store then writes as null.
QString TKalvoDPConsultarLoteRPS::TransformarDate(const QString &data)
{
    if (data.trimmed().isEmpty())
        return QString();
    return TnUtilNFSE::DateTimeToDateTimeXML(TnUtilNFSE::DateTimeXMLToDateTime(data));
}

// The empty element in front makes the pieces count from 1: "A|B" split at "|" gives "", "A", "B",
// so index 1 is "A". Empty pieces between two separators are kept and hold their position.
QStringList TKalvoDPConsultarLoteRPS::Split(const QString &texto, QChar separador)
{
    if (texto.isEmpty())
        return {};
    return QStringList{QString()} + texto.split(separador);
}

// Tries the cheapest source first: the certificate already in use, the one handed over, the
// office's own, and last a question to the user. The result stays in FCert, so later requests of
// the same consultation do not search or ask again.
QString TKalvoDPConsultarLoteRPS::PegarCert()
{
    if (!FCert.trimmed().isEmpty())
        return FCert;
    FCert = FCertSelecionado;
    if (FCert.trimmed().isEmpty())
        FCert = nCertificados::CertificadoEscritorioSemPerguntar(FParCodigoEscrit);
    if (FCert.trimmed().isEmpty()) {
        FCert = TnUtilNFSE::GetCoDSAssinadorInstancia().SelecionarCertificado();
        // The selection can come back as a text containing "Nenhum" instead of an empty one; both
        // mean that nothing was chosen.
        if (FCert.contains(L("Nenhum")) || FCert.trimmed().isEmpty())
            throw EnException(L("Para enviar o Lote RPS, você deve escolher um certificado da lista."));
        FCertSelecionado = FCert;
    }
    return FCert;
}

// Signs with FCertSelecionado, filled from PegarCert when empty. The caller's text is replaced
// only after the signing returns, so an exception leaves it as it was.
void TKalvoDPConsultarLoteRPS::AssinarTagXML(QString &xml, const QString &nomeTag)
{
    if (FCertSelecionado.isEmpty())
        FCertSelecionado = PegarCert();
    TnAssinarXmlRequest a;
    a.Xml = xml;
    a.Certificado = FCertSelecionado;
    a.Opcoes.Elemento = nomeTag;
    TnUtilNFSE::AssinarTagXML(a);
    xml = a.Xml;
}

// Writes to the run the consultation works for, not always to itself. The secondary texts hang
// below the main line, which keeps them out of the top-level lines that ConclusaoConsulta
// searches.
void TKalvoDPConsultarLoteRPS::MostrarMensagemNaTree(const QString &mensagem, int tipo, const QStringList &secundarias)
{
    TnDMPowerParam *p = ProcessoUser();
    TnMsgTreeNode *no = p->MsgTree(tipo, mensagem);
    for (const QString &s : secundarias)
        p->MsgTree(tmInformacao, s, no);
}

QStringList TKalvoDPConsultarLoteRPS::MontarArrayDescrNFSeGeradas(const TNFSeGeradaArray &lista)
{
    QStringList r;
    for (const TNFSeGerada &n : lista)
        r << MontarDescrNFSe(n);
    return r;
}

QString TKalvoDPConsultarLoteRPS::TextoConclusao(const TnResultadoExecucao &r) const
{
    return ConclusaoConsulta(*this, TnDMPowerParam::TextoConclusao(r), r);
}

// False stands for two cases: an office configured for production and one whose configuration
// raised an EnException when read.
bool TKalvoDPConsultarLoteRPS::EhAmbienteHomologacao()
{
    try {
        return PegarCfgNfsePorEscrit(FParCodigoEscrit)->Homologacao();
    } catch (const EnException &) {
        return false;
    }
}
