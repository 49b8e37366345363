// The IPM provider's desktop sender program ("Eletron"), which signs and sends the RPS and cancellation requests
// left in its input folder and writes one answer file per request into its return folder. The program is not part
// of this system: this unit knows only its exchange folders and files.
//
// The exchange folder is the setting nfse/ipm/pastaEletron (by default the folder "NFSe/IPM/eletron" under the
// data folder), with "entrada" (requests) and "retorno" (answers). The program runs when a process of the system is
// named "ipmNFSeApp.exe", unless the setting nfse/ipm/emissorEmExecucao says "1" (it runs elsewhere, on the shared
// folders) or "0". The wait for its answers is a bounded poll: nfse/ipm/esperaRetornoMs (10 s by default) at the
// most.
//
// Names of exchange files come from the office and NFS-e and RPS numbers and series; a name that would leave its
// folder (a path separator, "..", a control character) is refused. The program answers the request "<name>" with
// "s_<name>": the office in the name tells an office's answers from another's of the same numbers, and the time of
// an answer tells it from an earlier run's.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TnDMPowerParam;

namespace nEmissorIpm
{
QString PastaTroca();
QString PastaEntrada();
QString PastaRetorno();
// `pasta` + `nome`; throws EnException when `nome` is not a plain file name.
QString ArquivoEm(const QString &pasta, const QString &nome);

bool EmissorEmExecucao();

// The request of RPS `rps` (series `serie`) in lot `lote` of office `codigoEscrit`:
// "<office>-<lot>-<series>-<rps>.xml".
QString NomePedidoRps(int codigoEscrit, int lote, const QString &serie, int rps);
// The cancellation request of NFS-e `nfse` of office `codigoEscrit`: "Canc-NFSe-<office>-<nfse>.xml".
QString NomePedidoCancelamento(int codigoEscrit, const QString &nfse);
// The answer's name for the request `pedido`.
QString NomeRetorno(const QString &pedido);

// Waits until every file of `arquivos` exists with some content (and, with `desde` valid, was written at or after
// it), or the setting's time has passed; answers whether all are there.
bool EsperarRetornos(const QStringList &arquivos, const QDateTime &desde = QDateTime());
// Whether `arquivo` is an answer written at or after `desde` (any answer when `desde` is not valid): the file names
// carry no time, so an answer older than the request it would answer is an earlier run's.
bool RetornoPresente(const QString &arquivo, const QDateTime &desde = QDateTime());

// The answer text up to its first "<codigo_html>", closed by "</retorno>" (the whole text when there is none); the
// file is read as ISO-8859-1 when its declaration says so, else as UTF-8.
QString ExtrairXmlRelevante(const QString &arquivo);
// Reads the answer file of RPS `rps` (series `serie`) of office `codigoEscrit` and reports it on `processo`: an
// NFS-e number stores the NFS-e on the RPS complement; otherwise the municipal system's message is shown, as is an
// answer that is not XML or whose date cannot be read (nothing stored then). `rotulo` names the RPS in the error.
// Answers whether the NFS-e was stored.
bool RegistrarRetornoRps(TnDMPowerParam &processo, int codigoEscrit, const QString &serie, int rps,
                         const QString &arquivo, const QString &rotulo);
} // namespace nEmissorIpm
