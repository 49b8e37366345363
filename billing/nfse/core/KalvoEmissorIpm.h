// The IPM provider's desktop sender program ("Eletron"), which signs and sends the RPS and cancellation requests
// left in its input folder and writes one answer file per request into its return folder. The program is not part
// of this system: this unit knows only its exchange folders and files.
//
// The exchange folder is the setting nfse/ipm/pastaEletron (by default the folder "NFSe/IPM/eletron" beside the
// program), with "entrada" (requests) and "retorno" (answers). The program runs when a process of the system is
// named "ipmNFSeApp.exe", unless the setting nfse/ipm/emissorEmExecucao says "1" (it runs elsewhere, on the shared
// folders) or "0". The wait for its answers is a bounded poll: nfse/ipm/esperaRetornoMs (10 s by default) at the
// most.
//
// Names of exchange files come from NFS-e and RPS numbers and series; a name that would leave its folder (a path
// separator, "..", a control character) is refused.
#pragma once

#include <QString>
#include <QStringList>

namespace nEmissorIpm
{
QString PastaTroca();
QString PastaEntrada();
QString PastaRetorno();
// `pasta` + `nome`; throws EnException when `nome` is not a plain file name.
QString ArquivoEm(const QString &pasta, const QString &nome);

bool EmissorEmExecucao();

// Waits until every file of `arquivos` exists with some content, or the setting's time has passed; answers whether
// all are there.
bool EsperarRetornos(const QStringList &arquivos);
} // namespace nEmissorIpm
