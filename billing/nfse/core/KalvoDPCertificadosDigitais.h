// The installation's digital certificates (A1, PKCS#12) for NFS-e: "Certificados Digitais" installs an office's
// certificate from its file and password, lists the store, removes one and chooses the office's own; "Listar
// Certificados Digitais" lists the store for scheduled set-ups.
//
//   Kalvo --user U --run TKalvoDPCertificadosDigitais --param pCodigoEscrit=1 --param pArquivo=/caminho/empresa.pfx
//   (the password in the environment variable KALVO_CERTIFICADO_SENHA, never an argument)
//   Kalvo --user U --run TKalvoDPListarCertificados
#pragma once

#include "framework/modules/PowerParam.h"
#include "framework/nfse/Certificados.h"

class TnActionList;

class TKalvoDPCertificadosDigitais : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    // Where a run without a window takes the certificate's password from.
    static constexpr const char *kVariavelSenha = "KALVO_CERTIFICADO_SENHA";

    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // The store again into the grid.
    void Recarregar();
    // The certificate of a grid row removed from the store (and from the offices that used it).
    void Remover(int linha);
    // The certificate of a grid row made the own certificate of the panel's office.
    void UsarNoEscritorio(int linha);

  private:
    QString IdDaLinha(int linha) const;
    int FLinhaAtual = -1;
};

class TKalvoDPListarCertificados : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void Executar() override;
};

namespace KalvoCertificadosDigitais
{
// "12.345.678/0001-95"; other texts unchanged.
QString FormatarCnpj(const QString &cnpj);
// One line of the list: holder, CNPJ, validity, situation, the offices that use it and the thumbprint.
QString Linha(const TnCertificadoInfo &info, const QList<int> &escritorios);
} // namespace KalvoCertificadosDigitais
