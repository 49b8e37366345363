// Texts of the financial domain that several financial classes show.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QString>

namespace TFprMensagens
{
QString ContaNaoLocalizada();
QString ContaAnalitica();
QString TrocarTipoContaComLcto();
QString TrocarModalidadeContaComLcto();
QString ContaSelecionadaJaEstaVinculada(int conta);
QString CentroCustoAnalitica();
QString ContaSemRateio();
QString RelContaCenCustoValConta();
QString TrocarTipoCentroCustoComLcto();
QString ConfiguracaoNaoLocalizada();
QString ContaEmUso();
QString CentroCustoEmUso();
// Transactions.
QString TransacaoNaoLocalizada();
QString NaoEhTransacao();
QString TipoOperacaoInvalido();
QString DataNaoInformada();
QString DataMenorQueInicialControleCaixa(const QDate &inicio);
QString SemContaOrigem();
QString SemContaDestino();
QString ContaNaoInformada(int linha);
QString ValorContaInvalido(int linha);
QString ContaDeOutroEscritorio(int conta);
QString TotaisDiferentes(const Decimal &origem, const Decimal &destino);
QString TransacaoIntegracaoNaoExclui();
QString TransacaoComTitulosBaixadosDepois();
QString TransacaoGravada(int codigo);
QString TransacaoExcluida(int codigo);
QString TransacaoNaoGravada();
// Titles (payables and receivables).
QString NumeroDeParcelasMaiorQueZero();
QString PrazoEntreParcelasMaiorQueZero();
QString ZeroNegativoTitulo();
QString TipoContaSintetica();
QString DataLctoMenorVcto();
QString NaoPodeTrocarValor();
QString TitulosComPagamento();
QString TituloNaoLocalizado(int codigo);
QString ValorMaiorQueSaldo(int codigo, const Decimal &saldo);
// Negotiations.
QString NegociacaoNaoLocalizada();
QString NaoEhNegociacao();
QString TituloNaoNegociavel(int codigo);
QString NegociacaoSemTitulos();
QString NegociacaoTotalDiferente(const Decimal &origens, const Decimal &destinos);
QString NegociacaoComRecebimento();
QString ConfiguracaoBoletoNaoLocalizada();
QString NegociacaoTotalNegativo(int codigo);
QString NegociacaoExcluidaPelaNegociacao();
// Cheques of an account line.
QString ChequeSemNumero();
QString ChequeSemBanco(const QString &numero);
QString ChequeValorInvalido(const QString &numero);
QString ChequeSemEmissao(const QString &numero);
QString ChequeNaoLocalizado(int codigo);
QString TotalChequesDifereConta();
QString ChequeMovimentadoPosteriormente(const QString &transacoes);
QString ContaBancNaoLocalizada();
QString ClienteFornecedorNaoLocalizada();
QString AgenciaNaoLocalizada();
// Cost-centre shares of an account line.
QString ZeroNegativo();
QString CodigoCentroCustoInvalido();
QString CodigoCentroCustoNaoLocalizado();
QString CentroCustoJaCadastrado();
QString CentroCustoNaoPermitido();
QString RateioMaiorLimite();
QString RateioMenorValorConta(int linha, const Decimal &rateado, const Decimal &valor);
// Account lines.
QString MoedaSemCotacao(const QString &moeda, const QDate &data);
QString ContaMaiorQueTitulo(const Decimal &saldo);
QString HistoricoNaoLocalizado();
QString JurosMenorQueNegociacao(const Decimal &juro);
QString MultaMenorQueNegociacao(const Decimal &multa);
QString DescontoMenorQueNegociacao(const Decimal &desconto);
// Bank reconciliation.
QString TipoLancamentoNaoDevePossuirItensCaixa();
QString TipoLancamentoNaoPossuiCaixa();
QString HistoricoNaoConfiguradoConciliacao();
QString DescricaoBancariaJaExiste(const QString &descricao);
QString ValorCaixaDiferenteValorExtrato(const Decimal &caixa, const Decimal &extrato);
QString ContaPlanoNaoPossuiContaBancaria();
// Cheque clearing.
QString StatusNaoPodeSerIgual();
} // namespace TFprMensagens

namespace TFprPercentual
{
QString MaximoPercentual();
}

// Texts of the chart structures.
namespace Zrconsts
{
QString nCtbSValidarPrimDigClassificacao(const QString &grupo);
QString nCtbSFormatoMascGrupoInvalido(const QString &grupo);
QString nCtbSFaltaConfigCentroCusto();
} // namespace Zrconsts

// The long description of a transaction purpose (1 receipt, 2 payment, 3 movement).
namespace TFprListDescricao
{
QString DescricaoFinalidadeAcertoExtenso(int finalidade);
// The short one the agenda's day items name (1 "Receber", 2 "Pagar", 3 "Movimentar"): the receipt's text occurs
// in no other, and only the payment's holds "PAGAR".
QString DescricaoFinalidadeAcerto(int finalidade);
} // namespace TFprListDescricao
