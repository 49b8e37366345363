// The generator base of the NFS-e systems whose RPS lot is a fixed-width text file the office uploads to the city:
// a header record, one record (or group of records) per RPS, a trailer record with the totals, written to
// "Lote_RPS_<lot>.txt" in Windows-1252. The city layouts replace the records and reuse the run and the field
// writers (TnLinhaTextoRps); the base's own records are a complete layout too (header "1", detail "2", trailer
// "9").
//
// A run: parameters, the invoices of the range (those the read model cannot carry are reported with their reason),
// the header, every invoice that DeveIncluirRPS (a cancelled one or one without items is skipped with a warning, as
// is one without RPS complement), the trailer, and FinalizarGeracaoLote: a problem marked as error writes no file
// ("Lote RPS não gerado."); otherwise the file is written and the lot number stored.
#pragma once

#include "billing/nfse/cities_own/KalvoLinhaTextoRps.h"
#include "billing/nfse/core/KalvoGerarArqRPS.h"

class TKalvoDPGerarArqRPSTxt : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    TKalvoDPGerarArqRPSTxt();
    static void GerarPrincAction(TnActionList &list, int host);
    // The hidden action "Gerar RPS NFSe TXT" of a text layout class (users reach it through "Gerar RPS NFSe").
    static void AcaoGerarRpsTxt(TnActionList &list, int host, const QString &classe);
    void Executar() override;

    virtual void InicializarVariaveis();
    virtual void GerarCabecalho();
    virtual void GerarRodape();
    virtual void GerarRPS();
    virtual QString PegarNomeArquivoLote();
    virtual bool DeveIncluirRPS() { return true; }
    virtual QString PegarDocumentoTomador();
    virtual void FinalizarGeracaoLote();
    // Whether a cancelled invoice (with its items) is written; the layouts that have a cancelled situation say so.
    virtual bool IncluiNotaCancelada() const { return false; }

    void GerarConteudoLote();
    void GerarRPSsDoLote();
    QString GravarArquivoLote();
    // The text written in Windows-1252 (no byte-order mark) to `nome`, complete or not at all.
    static void GravarArquivoTexto(const QString &texto, const QString &nome);

    QString PegarNumeroRPS();
    QString PegarSerieRPS();
    QString PegarInscrMunicPrestador();
    QString PegarInscrMunicTomador();
    QString PegarInscrEstadTomador();
    QString PegarCepTomador();
    int PegarCodigoCnae();
    bool TemIssRetido();
    bool TomadorEhDoBrasil();
    Decimal PegarValorServicos();
    // The taker's document type: "1" or "2" as stored for a taker in Brazil (anything else is an error), "3"
    // abroad.
    QString PegarIndicadorCpfCnpjTomador();
    // The invoice's municipal service code (its items', else the client's ISS exception); none is an error naming
    // the invoice, never a field of zeros.
    QString PegarCodigoMunicipalRequerido(bool formatar);
    QString PegarSituacaoRpsLetra();

    // The field writers of the layout tables, on the record in progress.
    void IniciarRegistro(int largura, const QString &nome) { FLinha.Iniciar(largura, nome); }
    void AdicionarCampoNumerico(const QString &texto, int largura, const char *campo = nullptr)
    {
        FLinha.Numerico(texto, largura, campo);
    }
    void AdicionarCampoInteiro(qint64 valor, int largura, const char *campo = nullptr)
    {
        FLinha.Inteiro(valor, largura, campo);
    }
    void AdicionarCampoTexto(const QString &texto, int largura, const char *campo = nullptr)
    {
        FLinha.Texto(texto, largura, campo);
    }
    void AdicionarCampoValor(int largura, int casas, const Decimal &valor, const char *campo = nullptr)
    {
        FLinha.Valor(largura, casas, valor, campo);
    }
    void AdicionarCampoDecimal(const QString &separador, int largura, const Decimal &valor, int casas,
                               const char *campo = nullptr)
    {
        FLinha.ValorDecimal(separador, largura, valor, casas, campo);
    }
    void AdicionarData(const QString &mascara, const QDate &data, const char *campo = nullptr)
    {
        FLinha.Data(mascara, data, campo);
    }
    void AdicionarDataHora(const QDateTime &dataHora, const char *campo = nullptr) { FLinha.DataHora(dataHora, campo); }
    void AdicionarFimLinha() { FLote += FLinha.Concluir(); }

    Decimal FValorTotalCofins, FValorTotalCsll, FValorTotalInss, FValorTotalIrpj, FValorTotalPis;
    Decimal FValorTotalDeducoes, FValorTotalServicos;
    bool FExistemRPS = false;
    QString FVersaoArquivo;
    QString FLote;
    int FTamInscrMunicPrestador = 15;
    int FQtdeRPSGerados = 0;

  protected:
    // One pass over the range (a layout that writes two files runs two).
    void ExecutarPasso();
    QString Complem(const char *coluna) const;
    QString Item(const char *coluna) const;
    Decimal ItemValor(const char *coluna) const;
    QDate NotaData(const char *coluna) const;
    QDateTime NotaDataHora(const char *coluna) const;
    TnLinhaTextoRps FLinha;

  private:
    bool FForaDoLoteRelatado = false;
    bool FForaDoLoteComErro = false;
};
