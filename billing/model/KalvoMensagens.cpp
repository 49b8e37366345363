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
QString KalvoSSitAntecipacaoErrada(const QString &parte)
{
    return L("A antecipação do item deve ser \"%1\" ou \"Pagamento de Antecipação\" neste caixa.").arg(parte);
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
QString ExcecaoSemServicos(const QString &cliente, const QString &tipo, const QStringList &excecoes)
{
    return L("Cliente %1: a exceção %2 %3 não tem serviços e não foi aplicada; o %2 segue a configuração do "
             "escritório. Informe os serviços em Configurações > Exceções %2, página \"Exceção %2 x Serviço do "
             "Escritório\".")
        .arg(cliente, tipo, excecoes.join(L(", ")));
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
QString KalvoSSerieSomenteLetras()
{
    return L("A série aceita somente letras (A a Z), verifique!");
}
QString KalvoSNotasAtualizadas(int n)
{
    if (n == 0)
        return L("Nenhuma nota atualizada");
    if (n == 1)
        return L("1 nota atualizada!");
    return QString::number(n) + L(" notas atualizadas!");
}
QString KalvoSAlterarEstrCaixaPlanoInexistente()
{
    return L("A estrutura do Plano Despesa / Receita não está cadastrada.");
}
QString KalvoSAlterarEstrCaixaPlanoMascMaior(int grupo)
{
    return L("A nova máscara do grupo %1 tem mais de 30 caracteres.").arg(grupo);
}
QString KalvoSAlterarEstrCaixaPlanoMascFormatoIvalido(int grupo)
{
    return L("A nova máscara do grupo %1 não tem um formato válido (ex.: 9.9.99.999).").arg(grupo);
}
QString KalvoSAlterarEstrCaixaPlanoMascIgual(int grupo)
{
    return L("A nova máscara do grupo %1 é igual à atual e será desconsiderada.").arg(grupo);
}
QString KalvoSAlterarEstrCaixaPlanoMascNaoInformada()
{
    return L("Nenhuma nova máscara foi informada.");
}
QString KalvoSSemRegCaixaPlano()
{
    return L("Não há contas no Plano Despesa / Receita nos grupos informados.");
}
QString KalvoSAlterarEstrCaixaPlanoAtencao()
{
    return L("Atenção: a classificação de todas as contas dos grupos informados será reescrita na nova máscara. "
             "Faça uma cópia de segurança do banco de dados antes de continuar.");
}
QString KalvoSAlterarEstrCaixaPlanoConfirmacao()
{
    return L("Confirma a alteração da estrutura do Plano Despesa / Receita?");
}
QString KalvoSAlterarEstrCaixaPlanoExecutar()
{
    return L("Alterando a estrutura do Plano Despesa / Receita...");
}
QString KalvoSAlterarEstrCaixaPlanoErroFormato(const QString &atual, const QString &nova)
{
    return L("A classificação %1 não cabe na nova máscara (ficaria %2).").arg(atual, nova);
}
QString KalvoSAlterarEstrCaixaPlanoContasForaMascara(int n)
{
    return n == 1 ? L("1 conta não cabe na nova máscara; nada foi alterado.")
                  : L("%1 contas não cabem na nova máscara; nada foi alterado.").arg(n);
}
QString KalvoSAlterarEstrCaixaPlanoQuebraEstrutura()
{
    return L("Não foi possível gravar as novas classificações: a estrutura do plano seria quebrada.");
}
QString KalvoSAlterarEstrCaixaPlanoResultado(int n)
{
    return n == 1 ? L("1 conta alterada.") : L("%1 contas alteradas.").arg(n);
}
QString KalvoSAlterarEstrCaixaPlanoErroFinal()
{
    return L("A estrutura do Plano Despesa / Receita não foi alterada.");
}
QString KalvoSTempoDecorrido(qint64 milissegundos)
{
    const qint64 s = milissegundos / 1000;
    return L("Tempo decorrido: %1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
QString KalvoSOperacaoConcluida()
{
    return L("Operação concluída!");
}
QString KalvoSCaixaPlanoComDados()
{
    return L("O Plano Despesa / Receita já possui contas: a importação só é feita num plano vazio.");
}
QString KalvoSApenasClassifInicial()
{
    return L("Informe apenas classificações de primeiro nível (o grupo, um dígito).");
}
QString KalvoSContaCtbAnalitica()
{
    return L("A classificação informada é uma conta analítica: informe um grupo.");
}
QString KalvoSGruposCtbMascaraDiferente()
{
    return L("Os grupos informados têm máscaras diferentes no plano específico da empresa.");
}
QString KalvoSEmpresaSemPlanoEspecifico(int empresa, const QString &descricao)
{
    return L("A empresa '") + QStringLiteral("%1").arg(empresa, 4, 10, QLatin1Char('0')) + L(" - ") + descricao +
           L("' não possuí plano de contas específico cadastrado");
}
QString KalvoSProcessamentoCancelado()
{
    return L("Ocorreu erro no processamento, processo cancelado!");
}
QString KalvoSRegistrosImportados(int n)
{
    if (n == 0)
        return L("Nenhum Registro foi Importado.");
    if (n == 1)
        return L("1 Registro Foi Importado.");
    return QString::number(n) + L(" Registros Foram Importados.");
}
QString KalvoSRegistrosNaoImportados(int n)
{
    return L("Houve ") + QString::number(n) + L(" Registro(s) não Importado(s), Verifique!");
}
QString KalvoSErroImportacaoPessoa(int codigo, const QString &nome, const QString &erro)
{
    return L("Erro na Importação da Pessoa ") + QString::number(codigo) + L(" - ") + nome + L(": ") + erro;
}
QString KalvoSBoletoProtocolado(const QString &documento)
{
    return L("Atenção, o débito do conta a receber referente o boleto ") + documento +
           L(" já foi protocolado! Com a exclusão o respectivo protocolo será cancelado, deseja continuar?");
}
QString KalvoSBoletoNaoAberto(const QString &documento)
{
    return L("O boleto do documento ") + documento +
           L(" não está mais em aberto (foi recebido ou alterado por outro usuário) e não foi excluído.");
}

QString KalvoSAuditoriaIndisponivel(const QString &cadastro, int auditoria, const QString &tabelas)
{
    return L("A auditoria %1 (%2) não foi executada: esta instalação ainda não tem as tabelas %3.")
        .arg(auditoria)
        .arg(cadastro, tabelas);
}

QString KalvoSImpClienteExiste()
{
    return L("Já existem clientes cadastrados: a importação das empresas só é feita quando não há nenhum cliente.");
}
QString KalvoSImpClientePessoa()
{
    return L("Há empresas cuja inscrição federal pertence a mais de uma pessoa do cadastro; verifique as pessoas "
             "listadas abaixo.");
}

QString KalvoSBoletosExcluidos(int n)
{
    if (n == 0)
        return L("Nenhum boleto excluído.");
    return n == 1 ? L("1 boleto excluído.") : L("%1 boletos excluídos.").arg(n);
}

QString KalvoSAuditoriaCadastroIndisponivel(const QString &cadastro)
{
    return L("O cadastro \"%1\" não está disponível nesta instalação.").arg(cadastro);
}

} // namespace KalvoMensagens
