// The detail of one cheque's change of status.
#include "financial/reconciliation/FprDPCompensacaoChequeDetalhamento.h"

#include "financial/reconciliation/FprDPConciliacaoBancariaParcial.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/Cheque.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/DMClientDataSet.h"

namespace
{
const QString kStatus = QStringLiteral("Recebido=1;Compensado=2;Devolvido=3;Reapresentado=4;Repassado=5;Emitido=6");
}

void TnFprDPCompensacaoChequeDetalhamento::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.caption = L("Detalhamento");
    m.index = 21;
    m.separador = true;
    m.criarMenu = false;
    m.controlaDireito = false;
    d.Menus << m;
    nGerarActionsRecurso(list, host, L("TnFprDPCompensacaoChequeDetalhamento"), d, L("CodigoEscrit"));
}

void TnFprDPCompensacaoChequeDetalhamento::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetFecharAposExecutar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Detalhamento"));
    p.Add({.Alias = L("pCodigoEscrit"),
           .Caption = L("Escritório"),
           .Requerid = true,
           .Dicionario = L("CodigoEscrit"),
           .Enabled = false});
    const auto leitura = [&p](const char *alias, const char *caption, const char *dicionario = "",
                              const char *grupo = "") {
        p.Add({.Alias = L(alias),
               .Caption = L(caption),
               .Dicionario = L(dicionario),
               .Enabled = false,
               .CaptionSeparador = L(grupo)});
    };
    leitura("pCheque", "Código Cheque", "", "Cheque");
    leitura("pCodigoBanco", "Banco");
    leitura("pCodigoAgencia", "Agência");
    leitura("pNrConta", "Nº Conta");
    leitura("pNrCheque", "Nº Cheque");
    leitura("pValorCheque", "Valor", "DicValor");
    leitura("pDtEmissao", "Emissão", "DicData");
    leitura("pDtPrevisao", "Previsão", "DicData");
    leitura("pNominal", "Nominal");
    p.Add({.Alias = L("pStatusCheque"),
           .Caption = L("Status Atual"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = kStatus,
           .Enabled = false});
    p.Add({.Alias = L("pStatusTroca"),
           .Caption = L("Status Troca"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = kStatus,
           .Requerid = true,
           .CaptionSeparador = L("Detalhe")});
    p.Add({.Alias = L("pCodigoPessoaFin"),
           .Caption = L("Cliente/Fornecedor"),
           .Requerid = true,
           .Dicionario = L("CODIGOPESSOAFIN")});
    p.Add({.Alias = L("pDataDetalhe"),
           .Caption = L("Data"),
           .CtrlType = ntcActData,
           .Requerid = true,
           .Dicionario = L("DicData")});
    p.Add({.Alias = L("pHistorico"), .Caption = L("Histórico"), .Requerid = true, .MaxLength = 100});
}

void TnFprDPCompensacaoChequeDetalhamento::DeterminarCheque(TnCheque &cheque)
{
    FCheque = &cheque;
    Param(L("pCodigoEscrit")).SetAsInteger(cheque.CodigoEscrit);
    Param(L("pCheque")).SetAsInteger(cheque.CodigoCheque);
    Param(L("pCodigoBanco")).SetAsInteger(cheque.CodigoBanco);
    Param(L("pCodigoAgencia")).SetAsInteger(cheque.CodigoAgenciaBanc);
    Param(L("pNrConta"))
        .SetAsString(cheque.DgContaBanc.trimmed().isEmpty() ? cheque.NrContaBanc
                                                            : cheque.NrContaBanc + L("/") + cheque.DgContaBanc);
    Param(L("pNrCheque")).SetAsString(cheque.NumeroCheque);
    Param(L("pValorCheque")).SetAsString(nTextoValor(cheque.Valor));
    Param(L("pDtEmissao")).SetAsDate(cheque.DataEmissao);
    Param(L("pDtPrevisao")).SetAsDate(cheque.DataPrevisao);
    Param(L("pNominal")).SetAsString(cheque.Nominal);
    if (cheque.StatusAtual > 0)
        Param(L("pStatusCheque")).SetAsInteger(cheque.StatusAtual);
    if (cheque.StatusCheque > 0)
        Param(L("pStatusTroca")).SetAsInteger(cheque.StatusCheque);
    Param(L("pCodigoPessoaFin")).SetAsInteger(cheque.CodigoPessoaDetalhe);
    Param(L("pDataDetalhe")).SetAsDate(cheque.DataDetalhe.isValid() ? cheque.DataDetalhe : cheque.DataEmissao);
    Param(L("pHistorico")).SetAsString(cheque.Historico);
}

void TnFprDPCompensacaoChequeDetalhamento::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    if (!FCheque)
        throw EnException(L("Nenhum cheque foi indicado."));
    if (!Param(L("pCodigoPessoaFin")).IsEmpty() &&
        !nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"),
                                         {Param(L("pCodigoPessoaFin")).GetAsInteger()}))
        throw EnField(L("pCodigoPessoaFin"), TFprMensagens::ClienteFornecedorNaoLocalizada());
    if (Param(L("pStatusTroca")).GetAsInteger() == FCheque->StatusAtual)
        throw EnField(L("pStatusTroca"), TFprMensagens::StatusNaoPodeSerIgual());
}

void TnFprDPCompensacaoChequeDetalhamento::Executar()
{
    TnDMPowerParam::Executar();
    FCheque->StatusCheque = Param(L("pStatusTroca")).GetAsInteger();
    FCheque->CodigoPessoaDetalhe = Param(L("pCodigoPessoaFin")).GetAsInteger();
    FCheque->DataDetalhe = Param(L("pDataDetalhe")).GetAsDate();
    FCheque->Historico = Param(L("pHistorico")).GetAsString().trimmed();
}
KALVO_REGISTER_CLASS(TnFprDPCompensacaoChequeDetalhamento);
