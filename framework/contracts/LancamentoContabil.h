// The financial module's accounting entries of one document (receivable or invoice).
#pragma once

// The origins of the documents: a service invoice (pSerieNS, pNumeroNS); a receivable of the financial module
// (pCodigoCabecalho, its FPRCONTARECEBERCAB code); any other value: a billing receivable (pNumeroDcto).
inline constexpr int kOrigemNotaServico = 5;
inline constexpr int kOrigemContaReceberFinanceiro = 8;
// A payable (pCodigoCabecalho, its FPRCONTAPAGARCAB code) and a financial transaction (pCodigoCabecalho, its
// CODIGOACERTO).
inline constexpr int kOrigemContaPagar = 9;
inline constexpr int kOrigemTransacao = 10;

// Implemented by the financial module's accounting-entry module (registered as
// "TnFprDMFPRLCTOCTB"), a process whose parameters (pCodigoEscrit, pNumeroDcto,
// pSerieNS/pNumeroNS or pCodigoCabecalho, pCodigoCliente, pDataEmissao, pValor) the caller fills first.
class IKalvoLancamentoContabil
{
  public:
    virtual ~IKalvoLancamentoContabil();

    // Where the document comes from (5: service invoice).
    virtual void SetOrigem(int origem) = 0;
    // Writes the entries of the document given by the parameters (inside the caller's transaction).
    virtual void GerarContabilizacao() = 0;
    // Reads the entries of the document given by the parameters, to show them.
    virtual void CarregarContabilizacao() = 0;
};
