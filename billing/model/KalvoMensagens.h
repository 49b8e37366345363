// Texts of the billing module's messages: each name is defined here once; the framework's own are in nMensagens.
#pragma once

#include "framework/core/Mensagens.h"

#include <QString>
#include <limits>

// Invoice numbers are stored in a 32-bit integer column (SERVICONOTA.NUMERONS).
constexpr int kMaiorNumeroNota = std::numeric_limits<qint32>::max();

namespace KalvoMensagens
{
using namespace nMensagens;

// Office configuration.
QString KalvoSCfgEscritorioEmpresaFilial();
QString KalvoSCaixaPlanoJuroSintetico();
QString KalvoSCaixaPlanoMultaSintetico();
QString KalvoSCaixaPlanoDctoSintetico();
QString KalvoSCaixaPlanoTarifa();

// Receivables.
QString KalvoSDataVctoDataEmiss();
QString KalvoSCaixaPlanoSintetico();
QString KalvoSGrupoPlanoCaixaContaNaoExistente();
QString KalvoSTipoGrupoPlanoCaixaConta();
QString KalvoSDocumentoExistente();
QString KalvoSExcluirContaNotaNaoCancelada();

// Contracts and services.
QString KalvoSServicoContratoDiaVcto();
QString KalvoSClienteServicoEscrit();
QString KalvoSServicoFixo();
QString KalvoSClienteBaixado();

// Tax control.
QString KalvoSDataApuracao();
QString KalvoSDataVCtoImposto();
QString KalvoSChaveImpostoControleNull();
QString KalvoSImpostoPago();

// Invoice generation.
QString KalvoSGerNotaServHonBalanco();
QString ObservacaoCaixaInvalida();
QString NotasGeradas(int n);
QString Concluido();
// The input the generation refuses before reading anything else.
QString NumeroInicialInvalido(const QString &texto);
QString NumerosEsgotados(const QString &serie);
QString EscritorioNaoCadastrado(const QString &codigo);
QString EscritorioSemConfiguracao(int codigo);

// Cancelling and deleting invoices.
QString KalvoSConsequenciasCancelamentoExclusao();

// Receipts of receivables.
QString KalvoSDctoNaoPodeSerNulo();
QString KalvoSContaPagarReceberEstaPaga();
QString KalvoSRecebimentoMenorEmissao();
QString KalvoSCodigoServicoEscritDev();
QString KalvoSTipoCaixaPlanoCaixaConta();
QString KalvoSTipoGrupoPlanoCaixaContaRes(const QString &grupo);
QString KalvoSExclusaoServicoVariavel();
QString KalvoSValorAbertoMenorRecebimento();
QString KalvoSPlanoReceitaNaoInformado();
QString KalvoSRecebimentoIntegradoCaixa();
QString KalvoSRecebimentoValorNegativo(const QString &campo);
QString KalvoSRecebimentoSemValor();
QString KalvoSRecebimentoChaveExistente();

// Accounting tables and the accounting generation.
QString KalvoSFaltaContaCtb();
QString KalvoSServicoEscritCTBTroco();
QString KalvoSExisteLctoCtb();
} // namespace KalvoMensagens
