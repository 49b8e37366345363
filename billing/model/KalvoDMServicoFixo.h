// Fixed services: the monthly fee of one office service for one client over a validity period (entity and browse).
#pragma once

#include "billing/model/KalvoMensagens.h"

#include "framework/modules/DMClientDataSet.h"

using KalvoMensagens::KalvoSClienteBaixado;
using KalvoMensagens::KalvoSServicoFixo;

class TKalvoDMServicoFixo : public TnDM<TKalvoDMServicoFixo>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();

    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;COMPETINICIALVALID");
    }
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void PadroesContexto() override;
    void FiltroLookup(const QString &campo, QString &condicao, QVariantList &params) override;

    Q_INVOKABLE void nClientDataSetCOMPLDESCRDefIntButtonClick();
    Q_INVOKABLE void nClientDataSetCODIGOSERVICOESCRITDefIntExit();
    Q_INVOKABLE void nClientDataSetCODIGOMOEDADefIntExit();
    Q_INVOKABLE void nClientDataSetCOMPETINICIALVALIDDefIntExit();

    // Who wrote the current row last and when, as the form's status bar shows it
    // (kept only while interactive and not importing).
    const QString &StatusLancamento() const { return FStatusLancamento; }

  private:
    void AtualizarStatusLancamento();
    QString FStatusLancamento;
};

class TKalvoDCServicoFixo : public TnDM<TKalvoDCServicoFixo>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;COMPETINICIALVALID");
    }
    void DataModuleCreate() override;
};

// "Lançado por <name> em <date and time>" for a row's stamp; empty without a user.
QString KalvoFormatarNomeDataCadastro(const QVariant &codigoUsuario, const QVariant &dataHora,
                                      TnDMConexao *con = nullptr);
