// Texts of the billing module's messages.
#include "billing/model/KalvoMensagens.h"

#include "framework/core/Literal.h"

namespace KalvoMensagens
{

QString KalvoSCfgEscritorioEmpresaFilial()
{
    return L("Para utilizar a integração contábil, informe a empresa e o estabelecimento do escritório.");
}
QString KalvoSCaixaPlanoJuroSintetico()
{
    return L("O plano de juros dos recebimentos não pode ser uma conta sintética.");
}
QString KalvoSCaixaPlanoMultaSintetico()
{
    return L("O plano de multas dos recebimentos não pode ser uma conta sintética.");
}
QString KalvoSCaixaPlanoDctoSintetico()
{
    return L("O plano de descontos dos recebimentos não pode ser uma conta sintética.");
}
QString KalvoSCaixaPlanoTarifa()
{
    return L("O plano de tarifas dos recebimentos não pode ser uma conta sintética.");
}
QString KalvoSDataVctoDataEmiss()
{
    return L("A data de vencimento não pode ser anterior à data de emissão.");
}
QString KalvoSCaixaPlanoSintetico()
{
    return L("O plano de caixa informado é uma conta sintética: informe uma conta analítica.");
}
QString KalvoSGrupoPlanoCaixaContaNaoExistente()
{
    return L("O grupo da conta do plano não está definido na configuração do plano de contas!");
}
QString KalvoSTipoGrupoPlanoCaixaConta()
{
    return L("O grupo %1 do plano de contas não é de disponibilidades: a conta caixa só pode ser associada a contas "
             "de grupos do tipo 1!");
}
QString KalvoSDocumentoExistente()
{
    return L("Já existe um lançamento com o número do documento informado!");
}
QString KalvoSExcluirContaNotaNaoCancelada()
{
    return L("O conta a receber não pode ser excluído pois está associado a uma nota fiscal não cancelada.");
}
QString KalvoSServicoContratoDiaVcto()
{
    return L("Número de dias de vencimento inválido! Informe de 1 a 31, 98 (último dia do mês) ou 99 "
             "(último dia do mês seguinte); 0 só é aceito quando o vencimento não é em dia fixo.");
}
QString KalvoSClienteServicoEscrit()
{
    return L("Este serviço está bloqueado para o cliente (Bloquear Serviços).");
}
QString KalvoSServicoFixo()
{
    return L("A data de término do contrato não pode ser anterior à data de início.");
}
QString KalvoSClienteBaixado()
{
    return L("Este cliente possui data de baixa no contrato do escritório. Deseja continuar?");
}
QString KalvoSDataApuracao()
{
    return L("A data inicial da apuração não pode ser maior que a data final da apuração!");
}
QString KalvoSDataVCtoImposto()
{
    return L("A data final da apuração não pode ser maior que a data de vencimento do imposto!");
}
QString KalvoSChaveImpostoControleNull()
{
    return L("Informe o imposto que está sendo baixado!");
}
QString KalvoSImpostoPago()
{
    return L("Este imposto já está totalmente pago!");
}
QString KalvoSGerNotaServHonBalanco()
{
    return L("O serviço do honorário de balanço está entre os serviços fixos ou variáveis a faturar. "
             "Nenhuma nota fiscal foi gerada.");
}
QString ObservacaoCaixaInvalida()
{
    return L("Campo Observação Caixa não encontrou o campo desejado!");
}
QString NotasGeradas(int n)
{
    return L("Foram geradas %1 nota(s)").arg(n);
}
QString Concluido()
{
    return L("Concluído!");
}
QString NumeroInicialInvalido(const QString &texto)
{
    return L("O número inicial da nota deve ser um número inteiro de 1 a %1: \"%2\".").arg(kMaiorNumeroNota).arg(texto);
}
QString NumerosEsgotados(const QString &serie)
{
    return L("As notas desta geração passariam do maior número possível (%1) na série \"%2\". "
             "Nenhuma nota fiscal foi gerada.")
        .arg(kMaiorNumeroNota)
        .arg(serie);
}
QString EscritorioNaoCadastrado(const QString &codigo)
{
    return L("O escritório \"%1\" não está cadastrado. Nenhuma nota fiscal foi gerada.").arg(codigo);
}
QString EscritorioSemConfiguracao(int codigo)
{
    return L("O escritório %1 não tem a configuração do faturamento (Configuração do Escritório): sem ela os "
             "impostos não seriam calculados. Nenhuma nota fiscal foi gerada.")
        .arg(codigo);
}
QString KalvoSConsequenciasCancelamentoExclusao()
{
    return L("Atenção: o cancelamento ou a exclusão das notas fiscais também remove as contas a receber, os "
             "itens, os impostos, os vínculos dos serviços variáveis, os lançamentos contábeis e as marcas de "
             "faturamento dos serviços fixos dessas notas. Deseja continuar?");
}

QString KalvoSDctoNaoPodeSerNulo()
{
    return L("Informe o documento da conta a receber.");
}
QString KalvoSContaPagarReceberEstaPaga()
{
    return L("A conta já está quitada: não há valor em aberto a receber.");
}
QString KalvoSRecebimentoMenorEmissao()
{
    return L("A data do recebimento não pode ser anterior à data de emissão da conta a receber.");
}
QString KalvoSCodigoServicoEscritDev()
{
    return L("O serviço de devolução deve ser um serviço do tipo troco ou crédito do mês anterior (-2).");
}
QString KalvoSTipoCaixaPlanoCaixaConta()
{
    return L("A conta do plano de despesas e receitas é sintética: informe uma conta analítica.");
}
QString KalvoSTipoGrupoPlanoCaixaContaRes(const QString &grupo)
{
    return L("O grupo %1 do plano de contas é de disponibilidades: informe uma conta de despesa ou receita.")
        .arg(grupo);
}
QString KalvoSExclusaoServicoVariavel()
{
    return L("O crédito deste recebimento já foi faturado (serviço variável com nota fiscal): o recebimento não "
             "pode ser alterado nem excluído.");
}
QString KalvoSValorAbertoMenorRecebimento()
{
    return L("Valor aberto é menor que valor do recebimento somado ao desconto");
}
QString KalvoSPlanoReceitaNaoInformado()
{
    return L("Contas do Plano de Despesas e Receitas não informados. Acesse Configurações \\ Configuração "
             "Escritório informe e após realize a importação novamente.");
}
QString KalvoSRecebimentoIntegradoCaixa()
{
    return L("Não é possível editar ou excluir um recebimento integrado ao caixa a partir desta tela. Para isso, "
             "você deve utilizar a área de trabalho");
}
QString KalvoSRecebimentoValorNegativo(const QString &campo)
{
    return L("O valor de \"%1\" não pode ser negativo.").arg(campo);
}
QString KalvoSRecebimentoSemValor()
{
    return L("Informe o valor recebido: um recebimento precisa de valor maior que zero.");
}
QString KalvoSRecebimentoChaveExistente()
{
    return L("Já existe Recebimento cadastrado para o respectivo Escritório/Número Documento/Sequência!");
}
QString KalvoSFaltaContaCtb()
{
    return L("A conta contábil informada não existe no plano de contas da empresa.");
}
QString KalvoSServicoEscritCTBTroco()
{
    return L("Serviços do tipo troco (-2) não recebem configuração contábil: o seu valor entra no valor do caixa "
             "ou do cliente.");
}
QString KalvoSExisteLctoCtb()
{
    return L("Já existem lançamentos contábeis do faturamento nesta competência. Deseja substituí-los?");
}

} // namespace KalvoMensagens
