// Texts of the financial domain.
#include "framework/finance/FprMensagens.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"

namespace TFprMensagens
{
QString ContaNaoLocalizada()
{
    return L("Conta não localizada no plano de contas!");
}
QString ContaAnalitica()
{
    return L("A conta informada deve ser analítica!");
}
QString TrocarTipoContaComLcto()
{
    return L("Não é possível tornar sintética uma conta que possui lançamentos no caixa!");
}
QString TrocarModalidadeContaComLcto()
{
    return L("Não é possível alterar a modalidade, a moeda ou a conta bancária de uma conta que possui lançamentos "
             "no caixa!");
}
// The number shown is the account of the chart that already holds the link, not the bank account
// being selected.
QString ContaSelecionadaJaEstaVinculada(int conta)
{
    return L("A conta bancária selecionada já está vinculada à conta %1 do plano de contas!").arg(conta);
}
QString CentroCustoAnalitica()
{
    return L("O centro de custo informado deve ser analítico!");
}
QString ContaSemRateio()
{
    return L("A conta informada não pertence a uma conta com rateio automático!");
}
QString RelContaCenCustoValConta()
{
    return L("Somente contas sintéticas podem ser relacionadas às contas com rateio!");
}
QString TrocarTipoCentroCustoComLcto()
{
    return L("Não é possível tornar sintético um centro de custo que possui lançamentos no caixa!");
}
// The text spells out the menu path and the window title, so it has to be changed along with those
// captions or it will send the user to a place that does not exist.
QString ConfiguracaoNaoLocalizada()
{
    return L("Configuração financeira não localizada para a empresa selecionada! Cadastre-a em Configurações > "
             "Configuração Escritório - Novo (janela \"Gerais da Empresa\").");
}
QString ContaEmUso()
{
    return L("A conta possui lançamentos no financeiro e não pode ser excluída!");
}
QString CentroCustoEmUso()
{
    return L("O centro de custo possui lançamentos ou rateios e não pode ser excluído!");
}
QString TransacaoNaoLocalizada()
{
    return L("Transação não localizada!");
}
QString NaoEhTransacao()
{
    return L("O código informado é de uma negociação, não de uma transação!");
}
QString TipoOperacaoInvalido()
{
    return L("Informe o tipo da operação: Recebimento, Pagamento ou Movimentação!");
}
QString DataNaoInformada()
{
    return L("Informe a data da operação!");
}
// The date is written day first whatever the system's locale: 5 March 2024 appears as 05/03/2024.
// An invalid date formats as an empty text and would leave empty parentheses.
QString DataMenorQueInicialControleCaixa(const QDate &inicio)
{
    return L("A data da operação não pode ser anterior ao início do controle de caixa (%1)!")
        .arg(inicio.toString(L("dd/MM/yyyy")));
}
QString SemContaOrigem()
{
    return L("Informe ao menos uma conta origem!");
}
QString SemContaDestino()
{
    return L("Informe ao menos uma conta destino!");
}
// The line number is printed as received. A caller that counts from 0 must add 1 first, or the
// message points to the line above.
QString ContaNaoInformada(int linha)
{
    return L("Informe a conta da linha %1!").arg(linha);
}
QString ValorContaInvalido(int linha)
{
    return L("O valor da linha %1 deve ser maior que zero!").arg(linha);
}
QString ContaDeOutroEscritorio(int conta)
{
    return L("A conta %1 pertence ao plano de outro escritório!").arg(conta);
}
// Both totals go into one arg call, which fills %1 and %2 in a single pass: origin first,
// destination second. The same formatting is applied to both so that they can be compared by eye.
QString TotaisDiferentes(const Decimal &origem, const Decimal &destino)
{
    return L("O total da origem (%1) difere do total do destino (%2)!")
        .arg(nFormatarNumero(origem), nFormatarNumero(destino));
}
QString TransacaoIntegracaoNaoExclui()
{
    return L("Transações de integração não podem ser excluídas, essa operação deve ser feita no módulo de origem da "
             "mesma!");
}
// Tells the user the order for undoing: if one transaction settled part of an instalment and a
// later one settled more of it, the later one has to be deleted before the first.
QString TransacaoComTitulosBaixadosDepois()
{
    return L("A transação baixou títulos que foram baixados novamente em transação posterior: exclua primeiro a "
             "transação posterior!");
}
QString TransacaoGravada(int codigo)
{
    return L("Transação Nº %1 gravada com sucesso!").arg(codigo);
}
QString TransacaoExcluida(int codigo)
{
    return L("A Transação Nº %1 foi removida!").arg(codigo);
}
QString TransacaoNaoGravada()
{
    return L("A transação não foi gravada: veja as mensagens.");
}

QString NumeroDeParcelasMaiorQueZero()
{
    return L("O número de parcelas deve ser maior que zero!");
}

QString PrazoEntreParcelasMaiorQueZero()
{
    return L("O prazo entre as parcelas deve ser maior que zero!");
}

QString ZeroNegativoTitulo()
{
    return L("O valor do título deve ser maior que zero!");
}

QString TipoContaSintetica()
{
    return L("Não é permitido informar uma conta sintética!");
}

QString DataLctoMenorVcto()
{
    return L("A data de vencimento não pode ser anterior à data de emissão!");
}

QString NaoPodeTrocarValor()
{
    return L("O valor de um título que já possui pagamentos não pode ser alterado!");
}

QString TitulosComPagamento()
{
    return L("Os títulos não podem ser removidos: há pagamentos registrados para eles.");
}

QString TituloNaoLocalizado(int codigo)
{
    return L("Título %1 não localizado!").arg(codigo);
}

// Chained arg calls each fill the lowest marker still left, so the code takes %1 and the balance
// %2. Swapping the calls would swap the two numbers in the text without any compile error.
QString ValorMaiorQueSaldo(int codigo, const Decimal &saldo)
{
    return L("O valor informado para o título %1 é maior que o seu saldo (%2)!")
        .arg(codigo)
        .arg(nFormatarNumero(saldo));
}

QString NegociacaoNaoLocalizada()
{
    return L("Negociação não localizada!");
}

QString NaoEhNegociacao()
{
    return L("A transação informada não é uma negociação!");
}

QString TituloNaoNegociavel(int codigo)
{
    return L("O título %1 não está em aberto e não pode ser negociado!").arg(codigo);
}

QString NegociacaoSemTitulos()
{
    return L("Selecione ao menos um título em aberto para negociar!");
}

// The parameters come as origins, then destinations, but the sentence names the instalments first,
// so they are passed to arg in reverse. With origens 1000 and destinos 900, the 900 is shown as
// the total of the instalments and the 1000 as the negotiated total.
QString NegociacaoTotalDiferente(const Decimal &origens, const Decimal &destinos)
{
    return L("O total das parcelas (%1) difere do total negociado (%2)!")
        .arg(nFormatarNumero(destinos), nFormatarNumero(origens));
}

QString NegociacaoComRecebimento()
{
    return L("A negociação possui parcelas recebidas e não pode ser excluída!");
}

QString ConfiguracaoBoletoNaoLocalizada()
{
    return L("Configuração de boleto não localizada para o escritório!");
}
// Covers a title whose discount exceeds its value plus fine and interest: 100 with 5 of fine and
// interest and a discount of 110 would come to -5.
QString NegociacaoTotalNegativo(int codigo)
{
    return L("O desconto do título %1 não pode ser maior que o seu valor com multa e juros!").arg(codigo);
}

QString NegociacaoExcluidaPelaNegociacao()
{
    return L("Uma negociação só pode ser excluída na própria negociação!");
}
QString ChequeSemNumero()
{
    return L("Informe o número do cheque!");
}
// The cheque is identified by its number as text, so leading zeros are kept, while spaces around
// it are trimmed to keep the sentence tidy. The other messages that take a cheque number do the
// same.
QString ChequeSemBanco(const QString &numero)
{
    return L("Informe o banco do cheque %1!").arg(numero.trimmed());
}
QString ChequeValorInvalido(const QString &numero)
{
    return L("O valor do cheque %1 deve ser maior que zero!").arg(numero.trimmed());
}
QString ChequeSemEmissao(const QString &numero)
{
    return L("Informe a data de emissão do cheque %1!").arg(numero.trimmed());
}
// Takes the integer code of the cheque, unlike the messages above that print the cheque's number;
// passing one for the other would name the wrong cheque.
QString ChequeNaoLocalizado(int codigo)
{
    return L("Cheque %1 não localizado!").arg(codigo);
}
QString TotalChequesDifereConta()
{
    return L("O total dos cheques difere do total da conta, verifique!");
}
// The list of transactions is appended as it comes, at the end of the sentence. It has to be
// formatted and separated beforehand, and an empty list leaves the text ending in a colon.
QString ChequeMovimentadoPosteriormente(const QString &transacoes)
{
    return L("Não é possível manipular o cheque pois está sendo movimentado em transação posterior: ") + transacoes;
}
QString ContaBancNaoLocalizada()
{
    return L("Conta bancária não localizada!");
}
QString ClienteFornecedorNaoLocalizada()
{
    return L("Cliente/Fornecedor não localizado!");
}
QString AgenciaNaoLocalizada()
{
    return L("Agência não localizada!");
}
QString ZeroNegativo()
{
    return L("O valor deve ser maior que zero!");
}
QString CodigoCentroCustoInvalido()
{
    return L("Informe o centro de custo!");
}
QString CodigoCentroCustoNaoLocalizado()
{
    return L("Centro de custo não localizado!");
}
QString CentroCustoJaCadastrado()
{
    return L("Centro de custo já informado para esta conta!");
}
QString CentroCustoNaoPermitido()
{
    return L("Centro de custo não permitido para a conta!");
}
QString RateioMaiorLimite()
{
    return L("O total do rateio de centros de custo ultrapassa o valor da conta!");
}
// The wording fits a difference in either direction, whereas RateioMaiorLimite speaks only of an
// excess. The line number fills %1 first; the next call then fills %2 with the amount apportioned
// and %3 with the account's value, so the parameter order matters.
QString RateioMenorValorConta(int linha, const Decimal &rateado, const Decimal &valor)
{
    return L("O rateio de centros de custo da linha %1 (%2) não fecha com o valor da conta (%3)!")
        .arg(linha)
        .arg(nFormatarNumero(rateado), nFormatarNumero(valor));
}

// Currency and date are filled in together, so a percent sign in the currency's text is not taken
// for a marker. The date uses the same day-first form as the cash control message.
QString MoedaSemCotacao(const QString &moeda, const QDate &data)
{
    return L("A moeda %1 não possui cotação cadastrada na data %2!").arg(moeda, data.toString(L("dd/MM/yyyy")));
}

QString ContaMaiorQueTitulo(const Decimal &saldo)
{
    return L("O valor da operação não pode ser maior que o saldo do título (%1)!").arg(nFormatarNumero(saldo));
}

// This message and the next state one rule from two sides: a link that generates the cash entry
// itself has no cash descriptions attached. This one asks for the attached ones to be removed
// before saving; the next one explains why there are none.
QString TipoLancamentoNaoDevePossuirItensCaixa()
{
    return L("Uma ligação que gera lançamento no caixa não deve possuir históricos de caixa ligados. Exclua-os antes "
             "de gravar.");
}

QString TipoLancamentoNaoPossuiCaixa()
{
    return L("Esta ligação gera o lançamento no caixa e não possui históricos de caixa.");
}

// The line break separates the problem from the way to solve it. The doubled backslash shows as a
// single one on screen, as a separator of the menu path.
QString HistoricoNaoConfiguradoConciliacao()
{
    return L("Histórico não está configurado para conciliação.\nAcesse o menu: Cadastros \\ Conciliação Bancária / "
             "Históricos para Conciliação Bancária");
}

// The description is quoted as received, without trimming, so that spaces making it differ from
// another remain visible between the quotation marks.
QString DescricaoBancariaJaExiste(const QString &descricao)
{
    return L("A descrição bancária \"%1\" já está cadastrada.").arg(descricao);
}

// Both amounts are of the same type, so the compiler cannot notice an exchange: the cash value
// must come first and the statement value second.
QString ValorCaixaDiferenteValorExtrato(const Decimal &caixa, const Decimal &extrato)
{
    return L("O valor do caixa (%1) é diferente do valor do extrato (%2).")
        .arg(nFormatarNumero(caixa), nFormatarNumero(extrato));
}

QString ContaPlanoNaoPossuiContaBancaria()
{
    return L("Nenhuma conta do plano de contas está ligada a esta conta bancária.");
}

QString StatusNaoPodeSerIgual()
{
    return L("O status da troca não pode ser igual ao status atual do cheque!");
}

QString HistoricoNaoLocalizado()
{
    return L("Histórico não localizado!");
}

// The amount to pass is the negotiated interest, the lower limit the text quotes, and not the
// smaller value that was refused. The fine and discount messages below work the same way.
QString JurosMenorQueNegociacao(const Decimal &juro)
{
    return L("O valor dos juros não pode ser menor que o valor negociado (%1)!").arg(nFormatarNumero(juro));
}

QString MultaMenorQueNegociacao(const Decimal &multa)
{
    return L("O valor da multa não pode ser menor que o valor negociado (%1)!").arg(nFormatarNumero(multa));
}

QString DescontoMenorQueNegociacao(const Decimal &desconto)
{
    return L("O valor do desconto não pode ser menor que o valor negociado (%1)!").arg(nFormatarNumero(desconto));
}
} // namespace TFprMensagens

namespace TFprPercentual
{
// As worded, percentages adding up to exactly 100 are accepted and only a higher sum is refused; a
// check that uses this text should compare accordingly.
QString MaximoPercentual()
{
    return L("A soma dos percentuais não pode ultrapassar 100%!");
}
} // namespace TFprPercentual

namespace Zrconsts
{
// The group's name is filled into the text, while the quoted "9." is a literal part of it: a mask
// such as "9.99" satisfies the rule as stated, and "99.9" does not.
QString nCtbSValidarPrimDigClassificacao(const QString &grupo)
{
    return L("A máscara do grupo %1 deve começar com \"9.\"!").arg(grupo);
}
QString nCtbSFormatoMascGrupoInvalido(const QString &grupo)
{
    return L("Formato da máscara do grupo %1 inválido!").arg(grupo);
}
QString nCtbSFaltaConfigCentroCusto()
{
    return L("Faça a configuração do centro de custos antes de cadastrar os centros de custo!");
}
} // namespace Zrconsts

namespace TFprListDescricao
{
// Gives a noun that fits inside a sentence, as in the missing-right message of
// ValidarUsuarioTemDireito. Values other than 1 to 3 yield the general word "Transação", so the
// sentence still reads whole.
QString DescricaoFinalidadeAcertoExtenso(int finalidade)
{
    switch (finalidade) {
    case 1:
        return L("Recebimento");
    case 2:
        return L("Pagamento");
    case 3:
        return L("Movimentação");
    default:
        return L("Transação");
    }
}

// Gives the verb for the same three purposes. Here an unknown value returns an empty text instead
// of a general word, so a caller that joins it to other words has to allow for the gap.
QString DescricaoFinalidadeAcerto(int finalidade)
{
    switch (finalidade) {
    case 1:
        return L("Receber");
    case 2:
        return L("Pagar");
    case 3:
        return L("Movimentar");
    default:
        return QString();
    }
}
} // namespace TFprListDescricao
