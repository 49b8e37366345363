/*
 * Turns a client's open titles into new instalments, and shows or deletes a stored negotiation.
 * Executar branches on pCodigoAcerto: a positive code loads or deletes that negotiation, otherwise
 * the open titles are listed for marking. AlternarSelecao then fills FNegociacao.Entrada, Negociar
 * produces Saida and Gravar saves the result. FNegociacao is the working state and the two
 * datasets are its picture in the grids, so a change to one must be carried to the other before
 * NotificarGrades and AtualizarBotoes. FNaJanela decides whether charges and plan are typed in
 * dialogs or taken from the panel.
 */
#include "receivables/negotiation/FprDPNegociacao.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/BoletoFinanceiro.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/CodigoDaLista.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/ParamComum.h"

#include "framework/modules/Relatorios.h"

namespace
{

// Null becomes 0, which the callers treat as "no code": a row without a receipt, for instance,
// fails the test for a code above 0.
int Inteiro(const QVariant &v)
{
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L("código"));
}

// Lets an empty money cell enter sums and comparisons as zero; MULTAMODULO and VALORNOMINAL are
// read through it.
Decimal DecimalOuZero(const QVariant &v)
{
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L("valor"));
}

QString NomePessoa(int pessoa)
{
    return nValor::AsString(
        nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("NOME"), L("CODIGOPESSOAFIN = ?"), {pessoa}));
}

} // namespace

void TnFprDPNegociacao::GerarPrincAction(TnActionList &list, int host)
{
    // The financial program opens it from the work area; the finance program has a menu entry of its own, since its
    // work area offers the button only in some editions.
    if (nRamoAtende({51}, host)) {
        TnAction *a =
            nNovaActionClasse(list, L("TnFprDPNegociacao"), L("02 Movimentos\\Área de Trabalho"), L("Negociação"), 10);
        a->SetCriarMenu(false);
    }
    if (nRamoAtende({7}, host))
        nNovaActionClasse(list, L("TnFprDPNegociacao"), L("02 Movimentos\\03 Financeiro"), L("Negociação"), 56)
            ->SetVerificaSelecao(PegarVerificaSelecao());
}

// Only the menu action of the finance program is given this check; the work-area action above is
// created without it.
QString TnFprDPNegociacao::PegarVerificaSelecao()
{
    return L("CodigoEscrit");
}

void TnFprDPNegociacao::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Negociação"));
    p.Add(nParamComum::ParamEscritorio(L("pCodigoEscrit"), 0));
    // The lookup asks for TIPOACERTO 2, the same type ValidarDado demands, because a code can also
    // be typed without going through the lookup.
    p.Add({.Alias = L("pCodigoAcerto"),
           .Caption = L("Negociação"),
           .Position = 1,
           .Dicionario = L("CODIGOACERTO"),
           .Consult = L("TnFprDCFprAcerto"),
           .ConsultFields = L("CODIGOACERTO;CODIGOESCRIT=pCodigoEscrit;TIPOACERTO=2"),
           .Hint = L("Informe o código para editar uma transação já realizada"),
           .CaptionSeparador = L("Negociação")});
    p.Add({.Alias = L("pDataOper"),
           .Caption = L("Data da Operação"),
           .CtrlType = ntcActData,
           .Position = 3,
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .Hint = L("Informe a data da operação")});
    p.Add({.Alias = L("pCodigoPessoaFin"),
           .Caption = L("Cliente"),
           .CtrlType = ntcLink,
           .Position = 4,
           .Dicionario = L("CODIGOPESSOAFIN"),
           .Consult = L("nMobDCPESSOA"),
           .ConsultFields = L("CODIGOPESSOAFIN"),
           .Hint = L("Informe o código da pessoa que desejas filtrar os titulos"),
           .CaptionSeparador = L("Filtros")});
    p.Add({.Alias = L("pTitulos"),
           .Caption = L("Títulos a negociar"),
           .Position = 5,
           .Hint = L("Códigos das parcelas separados por \";\" (vazio: todas as parcelas em aberto ao gravar)")});
    // The charges each title is marked with (the title's own dialog in the window).
    p.Add({.Alias = L("pMulta"),
           .Caption = L("Valor Multa"),
           .Position = 6,
           .Dicionario = L("DICVALOR"),
           .CaptionSeparador = L("Encargos dos títulos")});
    p.Add(
        {.Alias = L("pTaxaJuroTitulo"), .Caption = L("Taxa Juros (a.m)"), .Position = 7, .Dicionario = L("DICVALOR")});
    p.Add({.Alias = L("pDesconto"), .Caption = L("Valor Desconto"), .Position = 8, .Dicionario = L("DICVALOR")});
    // The plan of the new instalments.
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Conta"),
           .CtrlType = ntcLink,
           .Position = 9,
           .Dicionario = L("CODIGOCONTA"),
           .Consult = L("TnFprDCFPRCONTA"),
           .ConsultFields = L("CODIGOCONTA"),
           .Hint = L("Plano de receita das novas parcelas (vazio: o do primeiro título)"),
           .CaptionSeparador = L("Parcelamento")});
    p.Add({.Alias = L("pDataVencto"),
           .Caption = L("Primeiro Vencimento"),
           .CtrlType = ntcActData,
           .Position = 10,
           .Dicionario = L("DICDATA")});
    p.Add({.Alias = L("pParcela"), .Caption = L("Parcelas"), .Position = 11, .Value = L("1")});
    p.Add({.Alias = L("pTipoVencimento"),
           .Caption = L("Tipo Vencimento"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Data Fixa=0;Dia Variável=1;A Vista=2"),
           .Position = 12,
           .Value = L("0")});
    p.Add({.Alias = L("pPrazo"), .Caption = L("Prazo entre parcelas"), .Position = 13, .Value = L("0")});
    p.Add({.Alias = L("pTaxaJuro"),
           .Caption = L("Taxa Juros Parcelas (a.m)"),
           .Position = 14,
           .Dicionario = L("DICVALOR")});
    p.Add({.Alias = L("pTarifa"), .Caption = L("Tarifa"), .Position = 15, .Dicionario = L("DICVALOR")});
    p.Add({.Alias = L("pConfiguracaoBoleto"),
           .Caption = L("Configuração Boleto"),
           .Position = 16,
           .Dicionario = L("CODIGOEMPRESACFGBOLETO"),
           .Consult = L("TMobDCEmpresaCfgBoleto"),
           .ConsultFields = L("CODIGOEMPRESACFGBOLETO;CODIGOESCRIT=pCodigoEscrit")});
    p.Add({.Alias = L("pComplemento"), .Caption = L("Observação"), .Position = 17});
    // Counts only when no negotiation code is given. With the default 0 a run lists the titles and
    // saves nothing.
    p.Add({.Alias = L("pGravar"),
           .Caption = L("Gravar ao listar"),
           .Position = 18,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO"),
           .CaptionSeparador = L("Execução")});
    // Counts only together with a negotiation code; Executar ignores it for a new negotiation.
    p.Add({.Alias = L("pExcluir"),
           .Caption = L("Excluir a negociação informada"),
           .Position = 19,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO")});

    // Builds either dataset from a list of name, type and label. A null label hides the column: it
    // carries state for the code and not text for the person. CreateDataSet closes the list, so
    // columns must be given here and not added later.
    const auto campos = [](TnClientDataSet &ds,
                           std::initializer_list<std::tuple<const char *, TnFieldType, const char *>> l) {
        for (const auto &[nome, tipo, rotulo] : l) {
            TnField *f = tipo == TnFieldType::Decimal
                             ? ds.AddField(L(nome), tipo, 0, 18, 2)
                             : ds.AddField(L(nome), tipo, tipo == TnFieldType::String ? 20 : 0);
            if (rotulo)
                f->SetDisplayLabel(L(rotulo));
            else
                f->SetVisible(false);
            if (tipo == TnFieldType::Decimal)
                f->SetDisplayFormat(L("#,##0.00"));
        }
        ds.CreateDataSet();
    };
    // The hidden columns let a row stand for its title. AlternarSelecao rebuilds a title from
    // them, EhTitulo uses them to find it again in Entrada, and SELECIONAR holds the mark that the
    // visible MARCA shows as "Sim". MULTAMODULO keeps the fine the title came with, since MULTA is
    // overwritten when the row is marked.
    campos(FCdsOrigem, {{"MARCA", TnFieldType::String, "Negociar"},
                        {"TITULORECIBO", TnFieldType::String, "Recibo/Título"},
                        {"CODIGOTITULO", TnFieldType::Integer, nullptr},
                        {"DOCUMENTO", TnFieldType::String, "Documento"},
                        {"DTLCTO", TnFieldType::Date, "Lançamento"},
                        {"DTVENCTO", TnFieldType::Date, "Vencimento"},
                        {"VALORNOMINAL", TnFieldType::Decimal, "Vlr Nominal"},
                        {"TAXAJUROS", TnFieldType::Decimal, "Tx. Juros"},
                        {"JURO", TnFieldType::Decimal, "Vlr Juros"},
                        {"MULTA", TnFieldType::Decimal, "Vlr Multa"},
                        {"DESCONTO", TnFieldType::Decimal, "Vlr Desconto"},
                        {"VALORTOTAL", TnFieldType::Decimal, "Vlr Total"},
                        {"CODIGOCABECALHO", TnFieldType::Integer, nullptr},
                        {"CODIGOCONTA", TnFieldType::Integer, nullptr},
                        {"ORIGEMLCTOCAIXA", TnFieldType::Integer, nullptr},
                        {"SELECIONAR", TnFieldType::Integer, nullptr},
                        {"CODIGORECIBO", TnFieldType::Integer, nullptr},
                        {"CODIGOIMOVEL", TnFieldType::Integer, nullptr},
                        {"MULTAMODULO", TnFieldType::Decimal, nullptr}});
    campos(FCdsDestino, {{"PARCELA", TnFieldType::Integer, "Parcela"},
                         {"DTLCTO", TnFieldType::Date, "Lançamento"},
                         {"DTVENCTO", TnFieldType::Date, "Vencimento"},
                         {"VALORNOMINAL", TnFieldType::Decimal, "Vlr Nominal"},
                         {"JURO", TnFieldType::Decimal, "Vlr Juros"},
                         {"TARIFA", TnFieldType::Decimal, "Vlr Tarifa"},
                         {"VALORTOTAL", TnFieldType::Decimal, "Vlr Total"}});
    // The footer reads FNegociacao, not the grid, so it totals the titles in Entrada and not all
    // the rows listed. OnLinhaAtual remembers the row for DetalharTitulo, whose button gives no
    // row of its own.
    AdicionarGrade(
        {.Nome = L("DbgOrigem"),
         .Caption = L("Origens"),
         .DataSet = &FCdsOrigem,
         .OnEscolher = [this](int linha) { AlternarSelecao(linha); },
         .CorLinha = [this](int linha) { return Inteiro(Celula(linha, "SELECIONAR")) == 1 ? 0x00C8F0C8 : 0; },
         .OnLinhaAtual = [this](int linha) { FLinhaAtual = linha; },
         .Rodape = [this] { return L("Total das Origens %1").arg(nFormatarNumero(FNegociacao.TotalEntrada())); }});
    AdicionarGrade({.Nome = L("DbgDestino"), .Caption = L("Destinos"), .DataSet = &FCdsDestino, .Rodape = [this] {
                        return L("Total dos Destinos %1").arg(nFormatarNumero(FNegociacao.TotalSaida()));
                    }});
    // This button and the four after it start disabled; AtualizarBotoes enables them according to
    // the state of FNegociacao.
    AdicionarBotao({.Nome = L("btnNegociar"),
                    .Caption = L("Negociar"),
                    .Hint = L("Negociar"),
                    .Atalho = L("Ctrl+Shift+N"),
                    .Habilitado = false,
                    .OnClick = [this] { Negociar(); }});
    AdicionarBotao({.Nome = L("btnDetalhamento"),
                    .Caption = L("Detalhamento"),
                    .Hint = L("Multa, juros e desconto do título atual"),
                    .Atalho = L("Ctrl+Shift+D"),
                    .Habilitado = false,
                    .OnClick = [this] { DetalharTitulo(); }});
    AdicionarBotao({.Nome = L("btnGravarNegociacao"),
                    .Caption = L("Gravar Negociação"),
                    .Hint = L("Gravar Negociação"),
                    .Atalho = L("Ctrl+Shift+G"),
                    .Habilitado = false,
                    .OnClick = [this] { Gravar(); }});
    AdicionarBotao({.Nome = L("btnImprimirBoletos"),
                    .Caption = L("Imprimir Boletos"),
                    .Hint = L("Imprimir os boletos das novas parcelas"),
                    .Atalho = L("Ctrl+Shift+B"),
                    .Habilitado = false,
                    .OnClick = [this] { ImprimirBoletos(); }});
    AdicionarBotao({.Nome = L("btnExcluirNegociacao"),
                    .Caption = L("Excluir Negociação"),
                    .Hint = L("Excluir Negociação"),
                    .Atalho = L("Ctrl+Shift+E"),
                    .Habilitado = false,
                    .OnClick = [this] { ExcluirNegociacao(); }});
}

// How a title is asked for in pTitulos and shown: an instalment by its code, a rental title "L" and its code, a
// sale commission "V" sale/commission, a rent receipt without titles its code and "(R)".
QString TnFprDPNegociacao::ChaveTitulo(int linha) const
{
    const int codigo = Inteiro(Celula(linha, "CODIGOTITULO"));
    // The receipt is tested before the origin, so a rental row with receipt 45 is keyed "45(R)"
    // and not "L" plus its title code. Without a receipt, rental title 12 gives "L12", commission
    // 3 of sale 7 gives "V7/3", and instalment 12 is plain "12".
    if (const int recibo = Inteiro(Celula(linha, "CODIGORECIBO")); recibo > 0)
        return L("%1(R)").arg(recibo);
    switch (Inteiro(Celula(linha, "ORIGEMLCTOCAIXA"))) {
    case nFprNegociacao::kOrigemLocacao:
        return L("L%1").arg(codigo);
    case nFprNegociacao::kOrigemVenda:
        return L("V%1/%2").arg(Inteiro(Celula(linha, "CODIGOCABECALHO"))).arg(codigo);
    default:
        return QString::number(codigo);
    }
}

// Tells whether an entry of Entrada is the title shown in a row. The title code alone is not
// enough, as titles of different origins may share a number, so origin and receipt are compared
// too. The header code must also match except for rental titles, where it is left out of the
// comparison.
bool TnFprDPNegociacao::EhTitulo(const nFprNegociacao::TnTitulo &t, int linha) const
{
    return t.Origem == Inteiro(Celula(linha, "ORIGEMLCTOCAIXA")) &&
           t.CodigoReceber == Inteiro(Celula(linha, "CODIGOTITULO")) &&
           t.CodigoRecibo == Inteiro(Celula(linha, "CODIGORECIBO")) &&
           (t.Origem == nFprNegociacao::kOrigemLocacao ||
            t.CodigoReceberCab == Inteiro(Celula(linha, "CODIGOCABECALHO")));
}

void TnFprDPNegociacao::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    // A form means there is a person to type into dialogs. Without one, AlternarSelecao and
    // Negociar work from the panel's values alone.
    FNaJanela = form != nullptr;
    // Opened from the menu, the negotiation is the selected office's (the work area and the query set theirs).
    nParamComum::ProporEscritorioDaSelecao(npqPowerParam());
}

// Hands the title to its dialog by address, so what is typed there arrives in the caller's own
// object. The title must stay alive and in place until nExibirModal returns; callers read the new
// values right after.
void TnFprDPNegociacao::AbrirTitulo(nFprNegociacao::TnTitulo &titulo)
{
    auto dlg = CriarDMNovoAs<TnDMPowerParam>(L("TnFprDPNegociacaoTitulo"));
    if (!dlg)
        throw EnException(L("Classe não registrada: TnFprDPNegociacaoTitulo"));
    dlg->Param(L("pCodigoEscrit")).SetAsInteger(FNegociacao.CodigoEscrit);
    dlg->Param(L("pCodigoPessoaFin")).SetAsInteger(FNegociacao.CodigoPessoaFin);
    dlg->Param(L("pDataNegociacao")).SetAsDate(Param(L("pDataOper")).GetAsDate());
    dlg->SetContexto(L("pTitulo"), &titulo);
    nExibirModal(*dlg, 900, 450);
}

// A plan already calculated goes when the origins change, once the person agrees.
bool TnFprDPNegociacao::DescartarDestinos()
{
    // With no plan there is nothing to lose, so no question is asked. This is what lets Executar
    // mark many titles in a row without prompting.
    if (FNegociacao.Saida.isEmpty())
        return true;
    // False means the person kept the plan; the caller must then return before it touches the
    // selection.
    if (!Confirmar(L("Existe uma negociação já calculada. Alterando a seleção de origem os registros de destinos "
                     "serão removidos. Desejas confirmar a operação ?")))
        return false;
    // Plan and grid are emptied together, because a plan computed from other origins would no
    // longer match their total.
    FNegociacao.Saida.clear();
    FCdsDestino.EmptyDataSet();
    return true;
}

// Reopens the charges of the current row and copies the result back to the grid. It does nothing
// for an unmarked row, which has no entry in Entrada, or for a stored negotiation.
void TnFprDPNegociacao::DetalharTitulo()
{
    const int linha = FLinhaAtual;
    if (linha < 0 || linha >= FCdsOrigem.RecordCount() || Inteiro(Celula(linha, "SELECIONAR")) != 1 ||
        Param(L("pCodigoAcerto")).GetAsIntegerDef(0) > 0)
        return;
    // The entry is taken by reference so that the dialog changes the one inside Entrada; with a
    // copy, the footer total and the saved negotiation would keep the old charges.
    for (nFprNegociacao::TnTitulo &t : FNegociacao.Entrada) {
        if (!EhTitulo(t, linha))
            continue;
        // Asked before the dialog opens, so a refusal leaves both the charges and the plan as they
        // were.
        if (!DescartarDestinos())
            return;
        AbrirTitulo(t);
        // Rows handed over by the grid count from 0 and dataset records from 1, hence the added
        // one: row 0 is record 1.
        FCdsOrigem.SetRecNo(linha + 1);
        FCdsOrigem.Edit();
        const auto set = [&](const char *c, const QVariant &v) { FCdsOrigem.FieldByName(L(c))->SetValue(v); };
        set("TAXAJUROS", QVariant::fromValue(t.TaxaJuro));
        set("JURO", QVariant::fromValue(t.Juro));
        set("MULTA", QVariant::fromValue(t.Multa));
        set("DESCONTO", QVariant::fromValue(t.Desconto));
        set("VALORTOTAL", QVariant::fromValue(t.Total));
        FCdsOrigem.Post();
        break;
    }
    NotificarGrades();
    AtualizarBotoes();
}

// Reads an origin cell by row index without moving the dataset's current record.
QVariant TnFprDPNegociacao::Celula(int linha, const char *campo) const
{
    return FCdsOrigem.ValueAt(linha, FCdsOrigem.FieldIndex(L(campo)));
}

void TnFprDPNegociacao::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    nCodigoDaLista::Checar(npqPowerParam(), L("pConfiguracaoBoleto"));
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const int acerto = Param(L("pCodigoAcerto")).GetAsIntegerDef(0);
    // For a stored negotiation only its existence in the office and its type are checked. The rest
    // of the panel describes a new negotiation and is not used on that path, so the method returns
    // here.
    if (acerto > 0) {
        const QVariant tipo = nDMSQLDataSet::PegarValorCampo(
            L("FPRACERTO"), L("TIPOACERTO"), L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, acerto});
        if (nValor::IsNull(tipo))
            throw EnField(L("pCodigoAcerto"), TFprMensagens::NegociacaoNaoLocalizada());
        if (Inteiro(tipo) != 2)
            throw EnField(L("pCodigoAcerto"), TFprMensagens::NaoEhNegociacao());
        return;
    }
    const QVariant inicio =
        nDMSQLDataSet::PegarValorCampo(L("FPRCFGFINANCEIRO"), L("DATAINICIOUTILFPR"), L("CODIGOESCRIT = ?"), {escrit});
    // The operation may fall on the very day the office's control began, but not before it. An
    // office with no start date recorded has no such limit.
    if (!nValor::IsNull(inicio) && nValor::AsDate(inicio, L("DATAINICIOUTILFPR")) > Param(L("pDataOper")).GetAsDate())
        throw EnField(L("pDataOper"),
                      TFprMensagens::DataMenorQueInicialControleCaixa(nValor::AsDate(inicio, L("DATAINICIOUTILFPR"))));
    if (!nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"),
                                         {Param(L("pCodigoPessoaFin")).GetAsIntegerDef(0)}))
        throw EnField(L("pCodigoPessoaFin"), L("Cliente não localizado!"));
    // Zero is accepted and means no charge; only negative amounts and rates are refused, with the
    // error placed on the parameter at fault.
    for (const char *alias : {"pMulta", "pTaxaJuroTitulo", "pDesconto", "pTaxaJuro", "pTarifa"})
        if (Param(L(alias)).GetAsDecimal() < Decimal())
            throw EnField(L(alias), L("O valor deve ser maior ou igual a zero!"));
    // What a clerk would not mean: more instalments than a title's number holds, or a rate of a misplaced comma.
    constexpr int kMaximoParcelas = 999;
    // Checks the upper bound only: 999 passes and 1000 is refused. A count below 1 is left for
    // Negociar to refuse.
    if (const int parcelas = Param(L("pParcela")).GetAsIntegerDef(1); parcelas > kMaximoParcelas)
        throw EnField(
            L("pParcela"),
            L("O número de parcelas (%1) passa de %2, o máximo de uma negociação.").arg(parcelas).arg(kMaximoParcelas));
    for (const char *alias : {"pTaxaJuroTitulo", "pTaxaJuro"}) {
        // Up to 20 passes silently, above 20 and up to 100 needs a confirmation, and above 100 is
        // refused outright. So 2.5 passes, 25 asks, and 250, likely a slipped comma, is never
        // accepted.
        const Decimal taxa = Param(L(alias)).GetAsDecimal();
        if (taxa > Decimal(100))
            throw EnField(L(alias), L("A taxa de juros de %1% ao mês passa de 100% ao mês; verifique o valor digitado.")
                                        .arg(nFormatarNumero(taxa)));
        if (taxa > Decimal(20) &&
            !Confirmar(L("A taxa de juros de %1% ao mês é alta. Confirma a taxa?").arg(nFormatarNumero(taxa))))
            throw EnField(L(alias), L("Informe a taxa de juros ao mês."));
    }
}

// Copies the panel into the header of FNegociacao and leaves Entrada and Saida alone. Executar
// calls it before looking for titles, and Negociar calls it again so that values changed in the
// panel after the listing are the ones used.
void TnFprDPNegociacao::CarregarCabecalho()
{
    nFprNegociacao::TnNegociacao &n = FNegociacao;
    n.CodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    n.DataAcerto = Param(L("pDataOper")).GetAsDate();
    n.CodigoPessoaFin = Param(L("pCodigoPessoaFin")).GetAsIntegerDef(0);
    n.CodigoConta = Param(L("pCodigoConta")).GetAsIntegerDef(0);
    // A blank first due date becomes the operation date, which then also passes the check in
    // Negociar that it is not earlier than that date.
    n.PrimeiroVencimento =
        Param(L("pDataVencto")).GetAsDate().isValid() ? Param(L("pDataVencto")).GetAsDate() : n.DataAcerto;
    n.Parcelas = Param(L("pParcela")).GetAsIntegerDef(0);
    n.TipoVencimento = Param(L("pTipoVencimento")).GetAsIntegerDef(0);
    n.Prazo = Param(L("pPrazo")).GetAsIntegerDef(0);
    n.TaxaJuro = Param(L("pTaxaJuro")).GetAsDecimal();
    n.Tarifa = Param(L("pTarifa")).GetAsDecimal();
    n.ConfigBoleto = Param(L("pConfiguracaoBoleto")).GetAsIntegerDef(0);
    n.Complemento = Param(L("pComplemento")).GetAsString().trimmed();
}

// Starts from a clean state and then either handles a stored negotiation or lists the client's
// open titles, marks the ones asked for and, if told to, saves. The saving path goes through the
// same AlternarSelecao, Negociar and Gravar that the window uses.
void TnFprDPNegociacao::Executar()
{
    TnDMPowerParamGrid::Executar();
    FCdsOrigem.EmptyDataSet();
    FCdsDestino.EmptyDataSet();
    // Must be reset with the datasets: leftover entries would be added to the titles marked below,
    // and a leftover plan would make AlternarSelecao ask for confirmation.
    FNegociacao = nFprNegociacao::TnNegociacao();
    const int acerto = Param(L("pCodigoAcerto")).GetAsIntegerDef(0);
    // The two flags exclude each other, since one needs a positive code and the other its absence.
    const bool excluir = acerto > 0 && Param(L("pExcluir")).GetAsIntegerDef(0) == 1;
    const bool gravar = acerto <= 0 && Param(L("pGravar")).GetAsIntegerDef(0) == 1;
    // Run to remove or to save, the negotiation (its instalments) is what the run makes; opened to be looked at
    // or chosen in the window, it makes nothing.
    if (excluir || gravar)
        PedirItens();
    if (acerto > 0) {
        if (excluir) {
            // After a deletion nothing is loaded, so both grids stay empty and the outcome appears
            // only as a message.
            nFprNegociacao::Excluir(Param(L("pCodigoEscrit")).GetAsIntegerDef(0), acerto);
            ItemGravado();
            MsgTree(tmSucesso, L("Negociação %1 excluída.").arg(acerto));
        } else {
            MostrarNegociacao(acerto);
        }
        NotificarGrades();
        AtualizarBotoes();
        return;
    }
    // Comes before the search because TitulosAbertos takes the office and the client from
    // FNegociacao.
    CarregarCabecalho();
    const QList<nFprNegociacao::TnTitulo> abertos =
        nFprNegociacao::TitulosAbertos(FNegociacao.CodigoEscrit, FNegociacao.CodigoPessoaFin);
    for (const nFprNegociacao::TnTitulo &t : abertos) {
        FCdsOrigem.Append();
        const auto set = [&](const char *c, const QVariant &v) { FCdsOrigem.FieldByName(L(c))->SetValue(v); };
        set("CODIGOTITULO", t.CodigoReceber);
        set("CODIGOCABECALHO", t.CodigoReceberCab);
        set("TITULORECIBO", QString::number(t.CodigoReceber));
        set("DTVENCTO", t.Vencimento);
        set("VALORNOMINAL", QVariant::fromValue(t.Nominal));
        set("VALORTOTAL", QVariant::fromValue(t.Total));
        set("CODIGOCONTA", t.CodigoConta);
        set("ORIGEMLCTOCAIXA", t.Origem);
        set("SELECIONAR", 0);
        // A receipt comes with its own fine, which the title keeps unless another is proposed.
        set("CODIGORECIBO", t.CodigoRecibo);
        set("CODIGOIMOVEL", t.CodigoImovel);
        set("MULTAMODULO", QVariant::fromValue(t.Multa));
        // Only receipts show their fine and entry date at this point; an instalment's date comes
        // from the query further down.
        if (t.CodigoRecibo > 0) {
            set("MULTA", QVariant::fromValue(t.Multa));
            set("DTLCTO", t.Lancamento.isValid() ? QVariant(t.Lancamento) : QVariant());
        }
        if (t.Origem == nFprNegociacao::kOrigemLocacao || t.Origem == nFprNegociacao::kOrigemVenda) {
            set("DOCUMENTO", t.Origem == nFprNegociacao::kOrigemLocacao ? L("Locação") : L("Venda"));
            // ChaveTitulo reads the row's cells by index, so the row is posted with its codes
            // first and reopened just to receive the key. RecNo counts from 1 and the key's row
            // from 0, hence the subtraction.
            FCdsOrigem.Post();
            FCdsOrigem.Edit();
            set("TITULORECIBO", ChaveTitulo(FCdsOrigem.RecNo() - 1));
            FCdsOrigem.Post();
            // Rental and sale titles are complete here. Going on would look their codes up in
            // FPRCONTARECEBER, where the numbers do not belong to them.
            continue;
        }
        // Runs once per receivable instalment to fetch what the title itself does not carry:
        // document, entry date and its place in the series. Receivable 500, second of six, is
        // shown as "500  2/6", yet pTitulos still expects the instalment's own code.
        auto extra = Nutildb::AbrirSQL(
            L("select R.DOCUMENTOREC, R.DATALANCAMENTOREC, R.PARCELAREC, C.PARCELASCAB from FPRCONTARECEBER R join "
              "FPRCONTARECEBERCAB C on C.CODIGOESCRIT = R.CODIGOESCRIT and C.CODIGORECEBERCAB = R.CODIGORECEBERCAB "
              "where R.CODIGOESCRIT = ? and R.CODIGORECEBER = ?"),
            {FNegociacao.CodigoEscrit, t.CodigoReceber});
        set("DOCUMENTO", extra->Fields(0)->Value());
        set("DTLCTO", extra->Fields(1)->Value());
        // What the person sees of the title: its receivable, then instalment/count.
        set("TITULORECIBO", L("%1  %2/%3")
                                .arg(t.CodigoReceberCab)
                                .arg(extra->Fields(2)->AsInteger())
                                .arg(extra->Fields(3)->AsInteger()));
        FCdsOrigem.Post();
    }
    // The titles asked for are marked as if chosen one by one.
    QStringList pedidos = Param(L("pTitulos")).GetAsString().split(u';', Qt::SkipEmptyParts);
    // Spaces around the semicolons are dropped, so "12; L7" asks for the same titles as "12;L7".
    for (QString &c : pedidos)
        c = c.trimmed();
    // An empty list means every open title when saving and none when only listing. Case is
    // ignored, so "l7" finds "L7". In the window each mark made here opens the title's dialog, as
    // a click would.
    for (int linha = 0; linha < FCdsOrigem.RecordCount(); ++linha) {
        if (pedidos.contains(ChaveTitulo(linha), Qt::CaseInsensitive) || (pedidos.isEmpty() && gravar))
            AlternarSelecao(linha);
    }
    // A title asked for that is not open is refused, never silently left out.
    for (const QString &c : std::as_const(pedidos)) {
        // Checked against all the rows, not just the marked ones. The exception comes before
        // Negociar and Gravar, so a wrong code stops the run with nothing saved.
        bool achou = false;
        for (int linha = 0; linha < FCdsOrigem.RecordCount() && !achou; ++linha)
            achou = ChaveTitulo(linha).compare(c, Qt::CaseInsensitive) == 0;
        if (!achou)
            throw EnField(L("pTitulos"), TFprMensagens::TituloNaoNegociavel(c.toInt()));
    }
    if (!abertos.isEmpty())
        MsgTree(tmInformacao, L("%1  %2: %3 título(s) em aberto.")
                                  .arg(FNegociacao.CodigoPessoaFin)
                                  .arg(NomePessoa(FNegociacao.CodigoPessoaFin))
                                  .arg(abertos.size()));
    else
        MsgTree(tmAviso, L("O cliente não possui títulos em aberto."));
    if (gravar) {
        Negociar();
        // Counted before Gravar, which resets FNegociacao; read afterwards, the number of
        // instalments would be 0.
        const int parcelas = int(FNegociacao.Saida.size());
        Gravar();
        ItemGravado(parcelas);
    }
    NotificarGrades();
    AtualizarBotoes();
}

// Marks or unmarks one origin row and keeps Entrada in step with it. A title being marked is built
// and checked completely before the row is edited, so an error on the way leaves row and Entrada
// unchanged.
void TnFprDPNegociacao::AlternarSelecao(int linha)
{
    // The rows of a stored negotiation are only for viewing and cannot be switched.
    if (linha < 0 || linha >= FCdsOrigem.RecordCount() || Param(L("pCodigoAcerto")).GetAsIntegerDef(0) > 0)
        return;
    if (!DescartarDestinos())
        return;
    // Office 0 means the header has not been read yet; the title's dialog needs the office and
    // client from it.
    if (FNegociacao.CodigoEscrit == 0)
        CarregarCabecalho();
    const int codigo = Inteiro(Celula(linha, "CODIGOTITULO"));
    const bool marcado = Inteiro(Celula(linha, "SELECIONAR")) == 1;
    nFprNegociacao::TnTitulo t;
    if (!marcado) {
        t.Origem = Inteiro(Celula(linha, "ORIGEMLCTOCAIXA"));
        t.CodigoReceber = codigo;
        t.CodigoReceberCab = Inteiro(Celula(linha, "CODIGOCABECALHO"));
        t.Vencimento = nValor::AsDate(Celula(linha, "DTVENCTO"), L("DTVENCTO"));
        t.Nominal = DecimalOuZero(Celula(linha, "VALORNOMINAL"));
        t.CodigoConta = Inteiro(Celula(linha, "CODIGOCONTA"));
        t.CodigoRecibo = Inteiro(Celula(linha, "CODIGORECIBO"));
        t.CodigoImovel = Inteiro(Celula(linha, "CODIGOIMOVEL"));
        // A fine in the panel replaces the title's own, and zero falls back to it. With an own
        // fine of 15, a panel value of 10 gives 10 and a panel value of 0 gives 15.
        t.Multa = Param(L("pMulta")).GetAsDecimal();
        if (t.Multa == Decimal())
            t.Multa = DecimalOuZero(Celula(linha, "MULTAMODULO"));
        t.TaxaJuro = Param(L("pTaxaJuroTitulo")).GetAsDecimal();
        t.Desconto = Param(L("pDesconto")).GetAsDecimal();
        // Comes after the charges are assigned, because the interest and total depend on them and
        // on the operation date.
        t.Calcular(Param(L("pDataOper")).GetAsDate());
        // In the window the title's charges are typed in its own dialog, the panel's proposed.
        if (FNaJanela)
            AbrirTitulo(t);
        // A discount larger than nominal, interest and fine together is refused here, after the
        // dialog, so that charges typed there are covered too.
        if (t.Total < Decimal())
            throw EnField(L("pDesconto"), TFprMensagens::NegociacaoTotalNegativo(codigo));
    }
    FCdsOrigem.SetRecNo(linha + 1);
    FCdsOrigem.Edit();
    const auto set = [&](const char *c, const QVariant &v) { FCdsOrigem.FieldByName(L(c))->SetValue(v); };
    if (marcado) {
        // The entry is found by identity and not by position: Entrada follows the order in which
        // titles were marked, not the order of the grid. The loop stops after the removal, as the
        // indexes have shifted.
        for (int i = 0; i < FNegociacao.Entrada.size(); ++i)
            if (EhTitulo(FNegociacao.Entrada.at(i), linha)) {
                FNegociacao.Entrada.removeAt(i);
                break;
            }
        for (const char *c : {"JURO", "TAXAJUROS", "DESCONTO"})
            set(c, QVariant::fromValue(Decimal()));
        // Unmarking brings back the title's own fine and drops the other charges. Nominal 100 with
        // an own fine of 15 returns to a total of 115, whatever was shown while it was marked.
        const Decimal multa = DecimalOuZero(Celula(linha, "MULTAMODULO"));
        set("MULTA", QVariant::fromValue(multa));
        set("VALORTOTAL", QVariant::fromValue(DecimalOuZero(Celula(linha, "VALORNOMINAL")) + multa));
        set("SELECIONAR", 0);
        set("MARCA", QString());
    } else {
        // Stored after the dialog has returned, so the copy in Entrada already holds the final
        // charges.
        FNegociacao.Entrada << t;
        set("TAXAJUROS", QVariant::fromValue(t.TaxaJuro));
        set("JURO", QVariant::fromValue(t.Juro));
        set("MULTA", QVariant::fromValue(t.Multa));
        set("DESCONTO", QVariant::fromValue(t.Desconto));
        set("VALORTOTAL", QVariant::fromValue(t.Total));
        set("SELECIONAR", 1);
        set("MARCA", L("Sim"));
    }
    FCdsOrigem.Post();
    NotificarGrades();
    AtualizarBotoes();
}

// Computes the new instalments from the marked titles, either through the plan dialog or directly
// from the panel, and shows them in the second grid. It saves nothing; that is left to Gravar.
void TnFprDPNegociacao::Negociar()
{
    if (FNegociacao.Entrada.isEmpty())
        throw EnException(TFprMensagens::NegociacaoSemTitulos());
    const QList<nFprNegociacao::TnTitulo> entrada = FNegociacao.Entrada;
    CarregarCabecalho();
    FNegociacao.Entrada = entrada;
    if (FNaJanela) {
        // The plan is typed in its own dialog, which generates it into the negotiation.
        auto dlg = CriarDMNovoAs<TnDMPowerParamGrid>(L("TnFprDPNegociacaoDetalhamento"));
        if (!dlg)
            throw EnException(L("Classe não registrada: TnFprDPNegociacaoDetalhamento"));
        dlg->Param(L("pCodigoEscrit")).SetAsInteger(FNegociacao.CodigoEscrit);
        // The dialog receives the address of FNegociacao itself and writes the plan into it, so no
        // result has to be copied back; only the grid must be reloaded once it closes.
        dlg->SetContexto(L("pNegociacao"), &FNegociacao);
        nExibirModal(*dlg, 1000, 800);
        CarregarDestinos();
        NotificarGrades();
        AtualizarBotoes();
        return;
    }
    // These checks guard the path without a window, where the panel's values go straight into the
    // calculation. Zero instalments would leave nothing to divide the total into.
    if (FNegociacao.Parcelas < 1)
        throw EnField(L("pParcela"), L("O número de parcelas deve ser maior que zero!"));
    if (FNegociacao.PrimeiroVencimento < FNegociacao.DataAcerto)
        throw EnField(L("pDataVencto"),
                      L("A data do primeiro vencimento não pode ser menor que a data da negociação!"));
    // Only the variable-day type needs an interval of at least 1; the other types pass with a
    // Prazo of 0.
    if (FNegociacao.TipoVencimento == nFprParcelamento::VenctoDiaVariavel && FNegociacao.Prazo < 1)
        throw EnField(L("pPrazo"), L("O prazo entra as parcelas deve ser maior que zero!"));
    FNegociacao.GerarParcelamento();
    CarregarDestinos();
    NotificarGrades();
    AtualizarBotoes();
}

// Rebuilds the second grid from Saida, for a fresh plan as well as for a stored one. Emptying it
// first keeps repeated calls from doubling the rows.
void TnFprDPNegociacao::CarregarDestinos()
{
    FCdsDestino.EmptyDataSet();
    // An instalment without an entry date of its own is shown with the negotiation date.
    for (const nFprNegociacao::TnParcelaNova &p : FNegociacao.Saida) {
        FCdsDestino.Append();
        const auto set = [&](const char *c, const QVariant &v) { FCdsDestino.FieldByName(L(c))->SetValue(v); };
        set("PARCELA", p.Parcela.Parcela);
        set("DTLCTO", p.Parcela.Lancamento.isValid() ? p.Parcela.Lancamento : FNegociacao.DataAcerto);
        set("DTVENCTO", p.Parcela.Vencimento);
        set("VALORNOMINAL", QVariant::fromValue(p.Parcela.Valor));
        set("JURO", QVariant::fromValue(p.Juro));
        set("TARIFA", QVariant::fromValue(p.Tarifa));
        set("VALORTOTAL", QVariant::fromValue(p.Total()));
        FCdsDestino.Post();
    }
}

// Saves the working negotiation, clears the screen for the next one and returns the new code.
int TnFprDPNegociacao::Gravar()
{
    // Without a plan one is generated first, so its checks apply here as well; a plan already made
    // is saved as it stands.
    if (FNegociacao.Saida.isEmpty())
        Negociar();
    const int acerto = nFprNegociacao::Salvar(FNegociacao);
    // These values are needed for the boletos after FNegociacao has been reset, so they are copied
    // now. Salvar has to run first, as CodigoReceberCab is the new receivable's code.
    const int escrit = FNegociacao.CodigoEscrit, cab = FNegociacao.CodigoReceberCab,
              configuracao = FNegociacao.ConfigBoleto;
    const QDate data = FNegociacao.DataAcerto;
    MsgTree(tmSucesso, L("Negociação %1 gravada: %2 parcela(s) na conta a receber %3, total %4.")
                           .arg(acerto)
                           .arg(FNegociacao.Saida.size())
                           .arg(FNegociacao.CodigoReceberCab)
                           .arg(nFormatarNumero(FNegociacao.TotalSaida())));
    FCdsOrigem.EmptyDataSet();
    FCdsDestino.EmptyDataSet();
    // Clearing the state after saving keeps a second click from storing the same titles again, and
    // makes AtualizarBotoes disable the save button.
    FNegociacao = nFprNegociacao::TnNegociacao();
    NotificarGrades();
    AtualizarBotoes();
    // The question is put only in the window and only when a boleto configuration was chosen; a
    // run without a person never waits on it.
    if (FNaJanela && configuracao > 0 && Confirmar(L("Desejas imprimir os boletos ?")))
        MostrarBoletos(escrit, cab, configuracao, data);
    return acerto;
}

// Loads a stored negotiation into FNegociacao and shows its titles and instalments. The rows
// appear as marked because they all took part in it, but AlternarSelecao refuses to change them
// while pCodigoAcerto is set.
void TnFprDPNegociacao::MostrarNegociacao(int acerto)
{
    if (!nFprNegociacao::Carregar(Param(L("pCodigoEscrit")).GetAsIntegerDef(0), acerto, FNegociacao))
        throw EnField(L("pCodigoAcerto"), TFprMensagens::NegociacaoNaoLocalizada());
    for (const nFprNegociacao::TnTitulo &t : std::as_const(FNegociacao.Entrada)) {
        FCdsOrigem.Append();
        const auto set = [&](const char *c, const QVariant &v) { FCdsOrigem.FieldByName(L(c))->SetValue(v); };
        set("CODIGOTITULO", t.CodigoReceber);
        set("CODIGOCABECALHO", t.CodigoReceberCab);
        set("ORIGEMLCTOCAIXA", t.Origem);
        set("DTVENCTO", t.Vencimento);
        set("VALORNOMINAL", QVariant::fromValue(t.Nominal));
        set("VALORTOTAL", QVariant::fromValue(t.Total));
        set("CODIGORECIBO", t.CodigoRecibo);
        if (t.CodigoRecibo > 0)
            set("MULTA", QVariant::fromValue(t.Multa));
        set("SELECIONAR", 1);
        set("MARCA", L("Sim"));
        // As in Executar, the row is posted before its key can be built from its cells. Here
        // instalments show that key too, so the same title reads "12" and not "500  2/6".
        FCdsOrigem.Post();
        FCdsOrigem.Edit();
        set("TITULORECIBO", ChaveTitulo(FCdsOrigem.RecNo() - 1));
        FCdsOrigem.Post();
    }
    CarregarDestinos();
    MsgTree(tmInformacao, L("Negociação %1 de %2: %3  %4, conta a receber %5.")
                              .arg(acerto)
                              .arg(FNegociacao.DataAcerto.toString(L("dd/MM/yyyy")))
                              .arg(FNegociacao.CodigoPessoaFin)
                              .arg(NomePessoa(FNegociacao.CodigoPessoaFin))
                              .arg(FNegociacao.CodigoReceberCab));
}

// Deletes the negotiation on screen after a confirmation. Executar has its own path for pExcluir,
// which does not ask.
void TnFprDPNegociacao::ExcluirNegociacao()
{
    const int acerto = Param(L("pCodigoAcerto")).GetAsIntegerDef(0);
    if (acerto <= 0 || !Confirmar(L("Deseja remover a negociação ?")))
        return;
    // Runs before the screen is cleared, so if it throws, the negotiation stays displayed with its
    // code still in the panel.
    nFprNegociacao::Excluir(Param(L("pCodigoEscrit")).GetAsIntegerDef(0), acerto);
    MsgTree(tmSucesso, L("Negociação %1 excluída.").arg(acerto));
    FCdsOrigem.EmptyDataSet();
    FCdsDestino.EmptyDataSet();
    FNegociacao = nFprNegociacao::TnNegociacao();
    // Without the code the panel is back to a new negotiation. It must be cleared before
    // AtualizarBotoes, which reads it to choose the buttons.
    Param(L("pCodigoAcerto")).Clear();
    NotificarGrades();
    AtualizarBotoes();
}

void TnFprDPNegociacao::ImprimirBoletos()
{
    // Needs a negotiation that is both asked for in the panel and loaded, with a boleto
    // configuration. Right after a save Gravar offers the printing itself, because by then
    // FNegociacao is empty.
    if (Param(L("pCodigoAcerto")).GetAsIntegerDef(0) <= 0 || FNegociacao.CodigoAcerto <= 0 ||
        FNegociacao.ConfigBoleto <= 0)
        return;
    MostrarBoletos(FNegociacao.CodigoEscrit, FNegociacao.CodigoReceberCab, FNegociacao.ConfigBoleto,
                   FNegociacao.DataAcerto);
}

// Collects the boletos of the receivable in instalment order and hands them to the report viewer.
// It takes plain values and not FNegociacao, so Gravar can call it after its reset.
void TnFprDPNegociacao::MostrarBoletos(int escrit, int cab, int configuracao, const QDate &data)
{
    QList<qint64> codigos;
    QStringList lista;
    auto q = Nutildb::AbrirSQL(L("select CODIGOBOLETO from FPRCONTARECEBER where CODIGOESCRIT = ? and "
                                 "CODIGORECEBERCAB = ? order by PARCELAREC, CODIGORECEBER"),
                               {escrit, cab});
    for (q->First(); !q->Eof(); q->Next()) {
        lista << q->Fields(0)->AsString().trimmed();
        // An instalment without a boleto is kept out of the codes used to build the document.
        if (!q->Fields(0)->IsNull())
            codigos << q->Fields(0)->AsInt64();
    }
    // A receivable with no boletos ends here silently, before a report is built.
    if (codigos.isEmpty())
        return;
    // Despite its name it holds the negotiation date, and it serves as both start and end of the
    // report's period.
    const QString hoje = data.toString(L("dd/MM/yyyy"));
    const TnDocumentoRelatorio doc = nFprBoleto::DocumentoBoletos(nDMConexao(), escrit, codigos);
    if (!TnRelatorios::Instance().Mostrar(doc,
                                          {{L("pCODIGOESCRIT"), escrit},
                                           {L("pCompetInicial"), hoje},
                                           {L("pCompetFinal"), hoje},
                                           {L("pConfiguracaoBoleto"), configuracao},
                                           {L("pBanco"), L("0")},
                                           {L("pCodigoBolRecibo"), lista.join(u';')},
                                           {L("pOrigemLctoCaixa"), L("2")},
                                           {L("pOrdem"), L("0")}},
                                          L("nLocRRBoletoGrafico")))
        MsgTree(tmAviso, L("Não há visualizador de relatórios nesta sessão para exibir os boletos."));
}

// Derives the buttons from pCodigoAcerto and FNegociacao, so it must run after each change to
// either. For a new negotiation, one marked title enables Negociar and Detalhamento, and a
// computed plan enables saving. For a stored one only deletion is offered, plus printing when it
// has a boleto configuration.
void TnFprDPNegociacao::AtualizarBotoes()
{
    const bool nova = Param(L("pCodigoAcerto")).GetAsIntegerDef(0) <= 0;
    SetBotaoHabilitado(L("btnNegociar"), nova && !FNegociacao.Entrada.isEmpty());
    SetBotaoHabilitado(L("btnDetalhamento"), nova && !FNegociacao.Entrada.isEmpty());
    SetBotaoHabilitado(L("btnGravarNegociacao"), nova && !FNegociacao.Saida.isEmpty());
    SetBotaoHabilitado(L("btnExcluirNegociacao"), !nova && FNegociacao.CodigoAcerto > 0);
    SetBotaoHabilitado(L("btnImprimirBoletos"), !nova && FNegociacao.CodigoAcerto > 0 && FNegociacao.ConfigBoleto > 0);
}

// The negotiation query creates this class by its name and raises an error when it is not
// registered.
KALVO_REGISTER_CLASS(TnFprDPNegociacao);
