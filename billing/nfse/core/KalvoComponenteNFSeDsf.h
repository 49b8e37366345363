// The signing and sending component of the DSF systems (system 7), in place of the suite's external one: it is
// given its inputs one by one, told to process the operation and asked for the provider's answer text.
//
// "Envio" reads the lot file "<CPF/CNPJ>_<lot>.xml" of the folder of generated lots (nfse/dsf/pastaGeradas, by
// default "NFSe/Geradas" beside the program), signs the whole ReqEnvioLoteRPS (enveloped signature, its Signature
// the root's last child) with the certificate given and posts it through the LoteRps operation "enviar".
// "Cancelamento" builds the provider's ReqCancelamentoNFSe of one NFS-e (namespaces on the configuration's host,
// key HostNamespaces), signs it the same way and posts it through "cancelar". A failing step raises EnException;
// the answer text is what the service returned.
#pragma once

#include "billing/nfse/core/KalvoComponenteNFSe.h"

#include <QString>

class TnComponenteNFSeDsf : public nVarneskNFSE_Interface
{
  public:
    // The certificate the office signs with (its own, else the one the user picks); empty when none is picked.
    static QString EscolherCertificado(int codigoEscrit);
    static QString PastaLotesGerados();
    // Where the cancellation answers are kept: nfse/dsf/pastaCanceladas, by default "nfse/Canceladas" beside the
    // program.
    static QString PastaCanceladas();

    void DefinirAmbiente(const QString &v) { FAmbiente = v; }
    void DefinirOperacao(const QString &v) { FOperacao = v; }
    void DefinirCpfCnpj(const QString &v) { FCpfCnpj = v; }
    void DefinirEndereco1(const QString &v) { FEndereco1 = v; }
    void DefinirEndereco2(const QString &v) { FEndereco2 = v; }
    void DefinirSistema(const QString &v) { FSistema = v; }
    void DefinirCodigoCidade(const QString &v) { FCodigoCidade = v; }
    void DefinirCertificado(const QString &v) { FCertificado = v; }
    void DefinirNumeroLote(const QString &v) { FNumeroLote = v; }
    void DefinirNumeroRps(const QString &v) { FNumeroRps = v; }
    void DefinirProtocolo(const QString &v) { FProtocolo = v; }
    void DefinirCodigoVerificacao(const QString &v) { FCodigoVerificacao = v; }
    void DefinirInscricaoMunicipal(const QString &v) { FInscricaoMunicipal = v; }
    void DefinirNumeroNfse(const QString &v) { FNumeroNfse = v; }
    // The namespaces' host of the provider (configuration key HostNamespaces).
    void DefinirHostNamespaces(const QString &v) { FHost = v; }

    void ProcessarOperacao();
    QString PegarRetorno() const { return FRetorno; }
    // The signed document last posted.
    QString PegarEnviado() const { return FEnviado; }

  private:
    QString Postar(const QString &operacao, const QString &xml);
    QString FAmbiente, FOperacao, FCpfCnpj, FEndereco1, FEndereco2, FSistema, FCodigoCidade, FCertificado;
    QString FNumeroLote, FNumeroRps, FProtocolo, FCodigoVerificacao, FInscricaoMunicipal, FNumeroNfse, FHost;
    QString FRetorno, FEnviado;
};
