// Texts of the billing module's messages: each name is defined here once; the framework's own are in nMensagens.
#pragma once

#include "framework/core/Mensagens.h"

#include <QString>
#include <QStringList>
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

// Cash entry items: the advance mark of an item of a cash entry received from a client ("Cliente") or paid by
// the office ("Escritório").
QString KalvoSSitAntecipacaoErrada(const QString &parte);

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
// A client's exceptions of one kind ("ISS") that list no service: "5 - Retido na fonte" each.
QString ExcecaoSemServicos(const QString &cliente, const QString &tipo, const QStringList &excecoes);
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

// Data maintenance utilities: the RPS taxation code, the plan's masks, the import of a specific chart, of persons.
QString KalvoSSerieSomenteLetras();
QString KalvoSNotasAtualizadas(int n);
QString KalvoSAlterarEstrCaixaPlanoInexistente();
QString KalvoSAlterarEstrCaixaPlanoMascMaior(int grupo);
QString KalvoSAlterarEstrCaixaPlanoMascFormatoIvalido(int grupo);
QString KalvoSAlterarEstrCaixaPlanoMascIgual(int grupo);
QString KalvoSAlterarEstrCaixaPlanoMascNaoInformada();
QString KalvoSSemRegCaixaPlano();
QString KalvoSAlterarEstrCaixaPlanoAtencao();
QString KalvoSAlterarEstrCaixaPlanoConfirmacao();
QString KalvoSAlterarEstrCaixaPlanoExecutar();
QString KalvoSAlterarEstrCaixaPlanoErroFormato(const QString &atual, const QString &nova);
QString KalvoSAlterarEstrCaixaPlanoContasForaMascara(int n);
QString KalvoSAlterarEstrCaixaPlanoQuebraEstrutura();
QString KalvoSAlterarEstrCaixaPlanoResultado(int n);
QString KalvoSAlterarEstrCaixaPlanoErroFinal();
QString KalvoSTempoDecorrido(qint64 milissegundos);
QString KalvoSOperacaoConcluida();
QString KalvoSCaixaPlanoComDados();
QString KalvoSApenasClassifInicial();
QString KalvoSContaCtbAnalitica();
QString KalvoSGruposCtbMascaraDiferente();
QString KalvoSEmpresaSemPlanoEspecifico(int empresa, const QString &descricao);
QString KalvoSProcessamentoCancelado();
QString KalvoSRegistrosImportados(int n);
QString KalvoSRegistrosNaoImportados(int n);
QString KalvoSErroImportacaoPessoa(int codigo, const QString &nome, const QString &erro);
QString KalvoSBoletoProtocolado(const QString &documento);
QString KalvoSBoletoNaoAberto(const QString &documento);
QString KalvoSBoletosExcluidos(int n);
QString KalvoSImpClienteExiste();
QString KalvoSImpClientePessoa();
QString KalvoSAuditoriaCadastroIndisponivel(const QString &cadastro);
QString KalvoSAuditoriaIndisponivel(const QString &cadastro, int auditoria, const QString &tabelas);
} // namespace KalvoMensagens
