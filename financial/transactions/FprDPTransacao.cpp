// The transaction editor: its parameters, the run that opens a transaction, save, cancel and delete.
#include "financial/transactions/FprDPTransacao.h"
#include "financial/ledger/FprTransacaoContabil.h"
#include "financial/transactions/FprDPTransacaoDetalhamento.h"
#include "financial/transactions/FprDPTransacaoTitulo.h"
#include "framework/finance/GerenciadorTitulosRecebFat.h"

#include "financial/transactions/FprDPTransacaoCheque.h"
#include "financial/transactions/FprReciboTransacao.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Mensagens.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/ListaCds.h"
#include "framework/finance/ProcurarConta.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/Relatorios.h"
#include "framework/modules/TamanhoTela.h"
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/ui/TeclaCelula.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace
{

// A transaction belongs to an office that exists and has its financial configuration, whatever opened the editor.
void ValidarEscritorioTransacao(int escrit)
{
    if (!nDMSQLDataSet::PegarTemRegistro(L("ESCRITORIO"), L("CODIGOESCRIT = ?"), {escrit}))
        throw EnField(L("pCodigoEscrit"), nMensagens::nEscritorioNaoCadastrado(QString::number(escrit)));
    if (!nDMSQLDataSet::PegarTemRegistro(L("FPRCFGFINANCEIRO"), L("CODIGOESCRIT = ?"), {escrit}))
        throw EnField(L("pCodigoEscrit"), TFprMensagens::ConfiguracaoNaoLocalizada());
}

// The lines' record sets, their columns in the grids' order. The origin also shows the title a line settles.
void CriarGrade(TnClientDataSet &cds, bool titulo = false, bool sugerida = false)
{
    cds.AddField(L("HASHCODE"), TnFieldType::Integer)->SetVisible(false);
    // Typed by code, classification, description or the CPF/CNPJ of the account's person.
    cds.AddField(L("CODIGOCONTA"), TnFieldType::Integer)->SetDisplayLabel(L("Conta"));
    cds.FieldByName(L("CODIGOCONTA"))->Definicao().DigitacaoLivre = true;
    cds.AddField(L("DESCRCONTA"), TnFieldType::String, 100)->SetDisplayLabel(L("Descrição da Conta"));
    if (titulo) {
        cds.AddField(L("CODIGOTITULO"), TnFieldType::String, 10)->SetDisplayLabel(L("Título"));
        cds.AddField(L("DESCRTITULO"), TnFieldType::String, 100)->SetDisplayLabel(L("Descrição Título"));
    }
    cds.AddField(L("VALOR"), TnFieldType::Decimal, 0, 18, 2)->SetDisplayLabel(L("Valor"));
    cds.AddField(L("TIPOMOVCAIXA"), TnFieldType::Integer)->SetVisible(false);
    cds.AddField(L("MODALIDADECONTA"), TnFieldType::Integer)->SetVisible(false);
    cds.AddField(L("COTACAO"), TnFieldType::Decimal, 0, 18, 6)->SetDisplayLabel(L("Cotação"));
    cds.AddField(L("VALORMOEDA"), TnFieldType::Decimal, 0, 18, 2)->SetDisplayLabel(L("Valor Convertido"));
    // 1 on the destination line the editor proposed, while it keeps the account proposed.
    if (sugerida)
        cds.AddField(L("ContaSugerida"), TnFieldType::SmallInt)->SetVisible(false);
    cds.CreateDataSet();
}

int HashDaLinha(const TnClientDataSet &cds, int linha)
{
    const QVariant h = cds.ValueAt(linha, cds.FieldIndex(L("HASHCODE")));
    if (nValor::IsNull(h))
        throw EnException(L("Linha %1 não encontrada na transação.").arg(linha + 1));
    return nValor::AsInteger(h, L("HASHCODE"));
}

Decimal Valor(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    const auto v = Decimal::TryParse(t);
    if (!v)
        throw EnException(L("Valor inválido: %1").arg(texto));
    return *v;
}

// The rental, sale and incorporation integrations keep the origin their modules wrote; so does a stored billing
// receipt, unless its receipts of receivables were made here (ORIGEMDADO 4).
bool OrigemFechada(const TTransacao &t)
{
    if (t.TipoAcerto == 5 || t.TipoAcerto == 6 || t.TipoAcerto == 8)
        return true;
    if (t.TipoAcerto != 7 || t.CodigoTransacao <= 0)
        return false;
    return !nDMSQLDataSet::PegarTemRegistro(
        L("FPRACERTOCXFINCR A join CONTARECEBIDA CRB on CRB.CODIGOESCRIT = A.CODIGOESCRIT and CRB.NUMERODCTOCR = "
          "A.NUMERODCTOCR and CRB.SEQCR = A.SEQCR"),
        L("A.CODIGOESCRIT = ? and A.CODIGOACERTO = ? and CRB.ORIGEMDADO = 4"), {t.CodigoEscrit, t.CodigoTransacao});
}

void ValidarOrigemAberta(const TTransacao &t)
{
    if (t.DesabilitarOrigem)
        throw EnException(L("A origem desta transação não pode ser alterada."));
}

} // namespace

TnFprDPTransacao::TnFprDPTransacao() = default;

TnFprDPTransacao::~TnFprDPTransacao()
{
    // The model and the lookup list belong to the process: they go with its last editor.
    if (TTransacao::Liberar(FTransacao))
        TListaCds::Destruir();
}

void TnFprDPTransacao::SeguirModeloDoProcesso()
{
    if (!TTransacao::ExisteObjeto() || &TTransacao::GetInstance() != FTransacao.get())
        FTransacao = TTransacao::Compartilhar();
}

QString TnFprDPTransacao::PegarVerificaSelecao()
{
    return PegarProduto() == 2 ? L("CodigoEscrit") : L("DataAcerto_MAIORIGUAL;DataAcerto_MENORIGUAL");
}

void TnFprDPTransacao::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    // The lookups the editor and its dialogs read, kept while it is open (the registers tell it of changes).
    TListaCds::GetInstance();
    SetMsgTreeExibir(true);
    SetActionGravar(true);
    SetActionCancelar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Transação"));
    const bool edicao0 = PegarProduto() == 0;
    p.Add({.Alias = L("pCodigoEscrit"),
           .ParType = edicao0 ? npqptUser : npqptHidden,
           .Position = 0,
           .Requerid = edicao0,
           .Dicionario = L("CodigoEscrit")});
    p.Add({.Alias = L("pCodigoAcerto"),
           .Caption = L("Transação"),
           .Position = 1,
           .Dicionario = L("CODIGOACERTO"),
           .Hint = L("Informe o código para editar uma transação já realizada"),
           .CaptionSeparador = L("Transação")});
    p.Add({.Alias = L("pTipoOper"),
           .Caption = L("Tipo da Operação"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Recebimento=1;Pagamento=2;Movimentação=3"),
           .Position = 2,
           .Requerid = true,
           .Hint = L("Informe o tipo da operação")});
    p.Add({.Alias = L("pGerarUmaTransacaoPorTitulo"),
           .Caption = L("Gerar Transação por título"),
           .Position = 3,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO"),
           .Enabled = false});
    p.Add({.Alias = L("pDataOper"),
           .Caption = L("Data da Operação"),
           .Position = 4,
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .Hint = L("Informe a data da operação")});
    p.Add({.Alias = L("pCodigoPessoaFin"),
           .Caption = L("Cliente/Fornecedor"),
           .Position = 5,
           .Dicionario = L("CODIGOPESSOAFIN"),
           .Hint = L("Informe o código da pessoa que desejas filtrar os titulos"),
           .CaptionSeparador = L("Filtros")});
    // Titles handed over by the windows that open the editor (and by scripts): "escritório|tipo|parcela|,...".
    p.Add({.Alias = L("pListaTitulosBaixar"),
           .Caption = L("Títulos a Baixar"),
           .Position = 6,
           .Hint = L("Títulos escolhidos sem o diálogo: escritório|tipo|parcela|, separados por vírgula")});
    // Lines typed as "account=value;..." (also from the command line); the run adds them and saves.
    p.Add({.Alias = L("pContasOrigem"),
           .Caption = L("Contas Origem"),
           .Position = 7,
           .Hint = L("Contas origem e valores: conta=valor;conta=valor"),
           .CaptionSeparador = L("Lançamentos")});
    p.Add({.Alias = L("pContasDestino"),
           .Caption = L("Contas Destino"),
           .Position = 8,
           .Hint = L("Contas destino e valores: conta=valor; sem valor, o que falta para fechar a origem")});
    // A date typed on the page is the open entry's date from then on, as one changed in the titles or detail dialog
    // is: the titles, the detail and the save read the entry's date, not the field's (a run starts the entry again
    // with it anyway).
    p.OnParamChange = [this](TnpqPowerParam &painel, TnpqParamItem &item) {
        if (FTransacao && item.Alias().compare(L("pDataOper"), Qt::CaseInsensitive) == 0)
            AplicarData(item.GetAsDate());
        // One transaction per title is offered for a new receipt or payment only.
        if (item.Alias().compare(L("pCodigoAcerto"), Qt::CaseInsensitive) == 0 ||
            item.Alias().compare(L("pTipoOper"), Qt::CaseInsensitive) == 0) {
            TnpqParamItem &porTitulo = painel.Param(L("pGerarUmaTransacaoPorTitulo"));
            const int tipo = painel.Param(L("pTipoOper")).GetAsIntegerDef(0);
            const bool oferecido = painel.Param(L("pCodigoAcerto")).GetAsIntegerDef(0) == 0 && (tipo == 1 || tipo == 2);
            if (!oferecido)
                porTitulo.SetAsInteger(0);
            porTitulo.SetEnabled(oferecido);
            porTitulo.SetRequerid(oferecido);
        }
    };
    CriarGrade(FCdsOrigem, true);
    CriarGrade(FCdsOrigemCalc);
    CriarGrade(FCdsDestino, false, true);
    FCdsOrigemUnif.AddField(L("CODIGOCONTA"), TnFieldType::Integer)->SetDisplayLabel(L("Conta"));
    FCdsOrigemUnif.AddField(L("DESCRCONTA"), TnFieldType::String, 100)->SetDisplayLabel(L("Descrição Conta"));
    FCdsOrigemUnif.AddField(L("DESCRTITULO"), TnFieldType::String, 100)->SetDisplayLabel(L("Descrição Títulos"));
    FCdsOrigemUnif.AddField(L("TIPOMOVCAIXA"), TnFieldType::String, 20)->SetDisplayLabel(L("Operação"));
    FCdsOrigemUnif.AddField(L("VALOR"), TnFieldType::Decimal, 0, 18, 2)->SetDisplayLabel(L("Valor Operação"));
    // The first unified line of the row's account: the line the row stands for.
    FCdsOrigemUnif.AddField(L("HASHCODE"), TnFieldType::Integer)->SetVisible(false);
    FCdsOrigemUnif.CreateDataSet();
    FTransacao = TTransacao::Compartilhar();
    // A billing receipt's received titles, one row per account: their charges are given in the titles dialog.
    AdicionarGrade({.Nome = L("grdOrigemUnif"),
                    .Caption = L("Origens"),
                    .DataSet = &FCdsOrigemUnif,
                    .Colunas = {L("CODIGOCONTA"), L("DESCRCONTA"), L("DESCRTITULO"), L("TIPOMOVCAIXA"), L("VALOR")},
                    // Del gives back the row's titles with the lines spread from them.
                    .OnTecla =
                        [this](int linha, int tecla, int modificadores) {
                            if (PassarAoOutroLado(true, tecla, modificadores))
                                return true;
                            if (tecla != Qt::Key_Delete || linha < 0 || linha >= FCdsOrigemUnif.RecordCount())
                                return false;
                            if (FTransacao->DesabilitarOrigem)
                                return true;
                            if (Ndialogs::nMessageDlg(L("Deseja remover a conta origem?"), mtConfirmation,
                                                      {L("Sim"), L("Não")}) == 0)
                                RemoverOrigemUnificada(linha);
                            return true;
                        },
                    .OnLinhaAtual = [this](int linha) { TomarLinhaAtual(FCdsOrigemUnif, linha, true); },
                    .Rodape = [this] { return Rodape(true); },
                    .SomenteComLinhas = true});
    // The charges of the origin lines on their own accounts, under the origin: shown only while there are some,
    // read-only.
    const auto gradeCalculadas = [this] {
        AdicionarGrade({.Nome = L("grdOrigemCalc"),
                        .Caption = L("Origens Calculadas"),
                        .DataSet = &FCdsOrigemCalc,
                        .Colunas = {L("CODIGOCONTA"), L("DESCRCONTA"), L("VALOR")},
                        .OnTecla =
                            [this](int linha, int tecla, int) {
                                if (tecla != Qt::Key_Delete || linha < 0 || linha >= FCdsOrigemCalc.RecordCount())
                                    return false;
                                if (Ndialogs::nMessageDlg(L("Deseja remover a conta origem calculada?"), mtConfirmation,
                                                          {L("Sim"), L("Não")}) == 0)
                                    RemoverLinha(HashDaLinha(FCdsOrigemCalc, linha));
                                return true;
                            },
                        .OnLinhaAtual =
                            [this](int linha) {
                                FTipoChamada = tcOrigemCalc;
                                FHashAtual = linha >= 0 && linha < FCdsOrigemCalc.RecordCount()
                                                 ? HashDaLinha(FCdsOrigemCalc, linha)
                                                 : 0;
                                if (TConta *c = FTransacao->GetContaOrigemCalc(FHashAtual))
                                    FTransacao->OrigemCalcCurrent = c;
                                SetBotaoHabilitado(L("btnDetalhamento"), false);
                                AtualizarBotoesLinha();
                            },
                        .SomenteComLinhas = true});
    };
    // The lines as grids: an account typed or chosen (F2/F3), its value; Ins adds a line, Del removes it.
    for (const bool origem : {true, false}) {
        TnClientDataSet *cds = origem ? &FCdsOrigem : &FCdsDestino;
        // A billing receipt shows its titles in the unified grid instead.
        std::function<bool()> visivel;
        if (origem)
            visivel = [this] { return !FTransacao->EhRecebimentoFaturamento(); };
        AdicionarGrade({.Nome = origem ? L("grdOrigem") : L("grdDestino"),
                        .Caption = origem ? L("Origem") : L("Destino"),
                        .DataSet = cds,
                        // The origin's visible fields: its title's columns are hidden for a transfer.
                        .Colunas = origem ? QStringList()
                                          : QStringList{L("CODIGOCONTA"), L("DESCRCONTA"), L("VALOR"), L("COTACAO"),
                                                        L("VALORMOEDA")},
                        .Editaveis = {L("CODIGOCONTA"), L("VALOR")},
                        .Consultas = L("CODIGOCONTA=TnFprDCFPRCONTAMovCaixa"),
                        .Incluir = true,
                        .Excluir = true,
                        .OnAlterarCelula =
                            [this, cds, origem](int linha, const QString &campo, const QString &texto) {
                                const int hash = HashDaLinha(*cds, linha);
                                if (campo.compare(L("VALOR"), Qt::CaseInsensitive) == 0) {
                                    AlterarValor(hash, texto);
                                    // Enter, Tab or Down on the value goes on: the next line, or the save. Ctrl+Down
                                    // only hands the value over on the way to the other side.
                                    const int mods = nGradeTecla::ModificadoresConfirmacao();
                                    const int tecla = nGradeTecla::TeclaConfirmacao();
                                    const bool avanca =
                                        !(mods & Qt::ShiftModifier) &&
                                        (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab ||
                                         (tecla == Qt::Key_Down && !(mods & (Qt::ControlModifier | Qt::AltModifier))));
                                    if (origem && avanca) {
                                        AposValorOrigem(hash);
                                        return;
                                    }
                                    VerificarRateio(hash, origem);
                                    if (!origem && avanca)
                                        SeguirDestino(hash);
                                    else
                                        VoltarAConta(hash, tecla, mods);
                                    return;
                                }
                                AposContaDigitada(hash, origem, texto);
                            },
                        .OnIncluir = [this, origem] { NovaLinha(origem); },
                        .OnExcluir = [this, cds](int linha) { RemoverLinha(HashDaLinha(*cds, linha)); },
                        // Del (also Ctrl+Del) asks the editor's own question; an origin closed to changes keeps
                        // its lines.
                        .OnTecla =
                            [this, cds, origem](int linha, int tecla, int modificadores) {
                                if (PassarAoOutroLado(origem, tecla, modificadores))
                                    return true;
                                // Enter on a value nothing was typed into goes on as a typed one does.
                                if (EnterNoValor(origem, linha, tecla, modificadores))
                                    return true;
                                if (tecla != Qt::Key_Delete || linha < 0 || linha >= cds->RecordCount())
                                    return false;
                                if (origem && FTransacao->DesabilitarOrigem)
                                    return true;
                                if (Ndialogs::nMessageDlg(origem ? L("Deseja remover a conta origem?")
                                                                 : L("Deseja remover a conta destino?"),
                                                          mtConfirmation, {L("Sim"), L("Não")}) == 0)
                                    RemoverLinha(HashDaLinha(*cds, linha));
                                return true;
                            },
                        .OnLinhaAtual = [this, cds, origem](int linha) { TomarLinhaAtual(*cds, linha, origem); },
                        .Rodape =
                            [this, origem] {
                                const QString texto = Rodape(origem);
                                if (!origem)
                                    emit TotaisLidos();
                                return texto;
                            },
                        .OnCelulaAtual =
                            [this, origem](int, const QString &campo) {
                                if (!origem)
                                    FCampoDestino = campo;
                                else
                                    FCampoOrigem = campo;
                            },
                        .CelulaAposLeitura = [this, origem] { return CelulaValorPendente(origem); },
                        .Visivel = visivel});
        if (origem)
            gradeCalculadas();
    }
    AdicionarBotao({.Nome = L("btnDetalhamento"),
                    .Caption = L("Detalhamento"),
                    .Hint = L("Detalhamento (F6)"),
                    .Atalho = L("F6"),
                    .Habilitado = false,
                    .OnClick = [this] { Detalhamento(); }});
    AdicionarBotao({.Nome = L("btnTitulos"),
                    .Caption = L("Títulos"),
                    .Hint = L("Títulos (Shift+Ctrl+T)"),
                    .Atalho = L("Shift+Ctrl+T"),
                    .Habilitado = false,
                    .OnClick = [this] { Titulos(); }});
    // The cheques and the cost-centre apportionment of the current line.
    AdicionarBotao({.Nome = L("btnCheques"),
                    .Caption = L("Cheques"),
                    .Hint = L("Cheques (Ctrl+Shift+Q)"),
                    .Atalho = L("Ctrl+Shift+Q"),
                    .Habilitado = false,
                    .OnClick = [this] { AbrirChequesLinha(); }});
    AdicionarBotao({.Nome = L("btnRateioCentroCusto"),
                    .Caption = L("Rateio Centros de Custo Financeiro"),
                    .Hint = L("Rateio Centros de Custo Financeiro (Ctrl+Shift+U)"),
                    .Atalho = L("Ctrl+Shift+U"),
                    .Habilitado = false,
                    .OnClick = [this] { AbrirRateioLinha(); }});
    AdicionarBotao({.Nome = L("btnTitulosIntegracao"),
                    .Caption = L("Títulos Integração"),
                    .Hint = L("Títulos Integração (Ctrl+Shift+L)"),
                    .Atalho = L("Ctrl+Shift+L"),
                    .Visivel = false,
                    .OnClick = [this] { TitulosIntegracao(); }});
    AdicionarBotao({.Nome = L("btnExcluirTransacao"),
                    .Caption = L("Excluir Transação"),
                    .Hint = L("Excluir Transação (Ctrl+Shift+E)"),
                    .Atalho = L("Ctrl+Shift+E"),
                    .Habilitado = false,
                    .OnClick = [this] { ExcluirTransacao(); }});
    AdicionarBotao({.Nome = L("btnIntegracaoContabil"),
                    .Caption = L("Integração Contábil"),
                    .Hint = L("Integração Contábil (Ctrl+I)"),
                    .Atalho = L("Ctrl+I"),
                    .Habilitado = false,
                    .OnClick = [this] {
                        nFprTransacaoContabil::Abrir(FTransacao->CodigoEscrit, FTransacao->CodigoTransacao,
                                                     FTransacao->DataTransacao, FTransacao->TotalOrigem, true);
                    }});
    AdicionarBotao({.Nome = L("btnDocumentos"),
                    .Caption = L("Documentos Diversos"),
                    .Hint = L("Documentos Diversos (Ctrl+Shift+D)"),
                    .Atalho = L("Ctrl+Shift+D"),
                    .Habilitado = false,
                    .OnClick = [this] { AbrirDocumentos(); }});
    AdicionarBotao({.Nome = L("btnImprimirRecibo"),
                    .Caption = L("Imprimir Recibo"),
                    .Hint = L("Imprimir Recibo (Ctrl+Shift+I)"),
                    .Atalho = L("Ctrl+Shift+I"),
                    .Visivel = false,
                    .OnClick = [this] { ImprimirRecibo(); }});
    const QSize tela = nTamanhoTela();
    EscalarColunas(tela.width(), tela.height());
}

void TnFprDPTransacao::EscalarColunas(int largura, int altura)
{
    // In characters on a 1280x1024 screen. The origin's description is as wide as the destination's, the grids
    // standing one above the other.
    static const struct {
        const char *campo;
        int largura;
    } kLarguras[] = {{"CODIGOCONTA", 10},  {"DESCRCONTA", 40}, {"CODIGOTITULO", 10}, {"DESCRTITULO", 40},
                     {"TIPOMOVCAIXA", 14}, {"VALOR", 16},      {"COTACAO", 12},      {"VALORMOEDA", 16}};
    const double escala = (largura / 1280.0) * (altura / 1024.0);
    for (TnClientDataSet *cds : {&FCdsOrigem, &FCdsOrigemCalc, &FCdsOrigemUnif, &FCdsDestino})
        for (const auto &l : kLarguras)
            if (TnField *f = cds->FindField(L(l.campo)))
                f->SetDisplayWidth(qMax(1, int(std::lround(l.largura * escala))));
    NotificarGrades();
}

QString TnFprDPTransacao::RelatorioRecibo(int produto, int finalidade)
{
    if (produto == 2 && finalidade == 1)
        return L("nFprRRReciboTransacaoRecebimento");
    if (produto == 2 && finalidade == 2)
        return L("nFprRRReciboTransacaoPagamento");
    if (produto == 0 && finalidade == 2)
        return L("KalvoRRReciboTransacaoPagamento");
    return {};
}

void TnFprDPTransacao::AtualizarBotoesTransacao()
{
    const TTransacao &t = *FTransacao;
    const bool gravada = t.CodigoTransacao > 0;
    // A transaction of another module's integration is deleted there, a billing receipt excepted.
    SetBotaoHabilitado(L("btnExcluirTransacao"), gravada && (!t.DesabilitarOrigem || t.TipoAcerto == 7));
    SetBotaoVisivel(L("btnImprimirRecibo"), gravada && !RelatorioRecibo(PegarProduto(), t.FinalidadeAcerto).isEmpty());
    SetBotaoVisivel(L("btnTitulosIntegracao"), t.TipoAcerto >= 5 && t.TipoAcerto <= 8);
    // Only an office whose financial configuration accounts its transactions has entries to show.
    const QVariant contabiliza = gravada ? nFprCfgFinanceiro(t.CodigoEscrit, L("CONTABILIZA")) : QVariant();
    SetBotaoHabilitado(L("btnIntegracaoContabil"), gravada && !contabiliza.isNull() && contabiliza.toInt() != 0);
    SetBotaoHabilitado(L("btnDocumentos"), gravada || t.TemAlteracao || FDocumentos.TemAlteracoes());
}

void TnFprDPTransacao::AbrirDocumentos()
{
    TTransacao &t = *FTransacao;
    if (t.CodigoEscrit == 0)
        return;
    if (FDocumentos.Abrir(t.CodigoEscrit, t.CodigoTransacao))
        t.TemAlteracao = true;
    AtualizarBotoesTransacao();
}

void TnFprDPTransacao::TitulosIntegracao()
{
    const TTransacao &t = *FTransacao;
    switch (t.TipoAcerto) {
    case 5:
        AbrirTitulosLocacao();
        break;
    case 6:
        AbrirTitulosVenda();
        break;
    case 7:
        // A receipt of cash-sale invoices lists its invoices; one of receivables, the receipts it booked.
        if (nDMSQLDataSet::PegarTemRegistro(L("FPRACERTOCXFINSERVICONOTA"), L("CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                            {t.CodigoEscrit, t.CodigoTransacao}))
            AbrirTitulosFatNF();
        else
            AbrirTitulosFatCR();
        break;
    case 8:
        AbrirTitulosIncorporacao();
        break;
    default:
        break;
    }
}

bool TnFprDPTransacao::RecriarContabilizacoes(int acerto, bool regenerar, bool ajustarComplemento, const QString &texto)
{
    ValidarDado();
    Executar();
    const TTransacao &t = *FTransacao;
    if (t.CodigoTransacao <= 0)
        throw EnException(TFprMensagens::TransacaoNaoLocalizada());
    // The accounting-entry window of the transaction shows its entries while they are adjusted (without waiting)
    // and is closed afterwards; its module holds them adjusted.
    bool alterou = false;
    try {
        alterou = nFprTransacaoContabil::AjustarNaJanela(t.CodigoEscrit, t.CodigoTransacao, t.DataTransacao,
                                                         t.TotalOrigem, {acerto, regenerar, ajustarComplemento, texto});
    } catch (...) {
        actCancelarExecute();
        throw;
    }
    // The entries are written by the adjustment itself: the transaction is saved only when it has changes of its
    // own, and otherwise left as it is stored.
    if (alterou && TemAlteracaoPendente())
        actGravarExecute();
    else
        actCancelarExecute();
    return alterou;
}

void TnFprDPTransacao::IniciarNovaEntrada()
{
    TTransacao &t = *FTransacao;
    const bool sucesso = t.OperacaoSucesso;
    // Splits typed for a transaction left unsaved are not written later.
    nFprTransacaoContabil::DescartarGerenciais(t.CodigoEscrit, t.CodigoTransacao);
    t.Clear();
    t.CodigoEscrit = FCodigoEscrit;
    t.FinalidadeAcerto = FFinalidadeAcerto;
    t.DataTransacao = FDataOper;
    t.CodigoPessoaFin = FCodigoPessoa;
    t.GerarUmaTransacaoPorTitulo = FGerarUmaTransacaoPorTitulo == 1;
    // The outcome of the save or delete that led here stays readable.
    t.OperacaoSucesso = sucesso;
    FCodigoAcerto = 0;
    FHashAtual = 0;
    FTipoChamada = tcOrigem;
    Param(L("pCodigoAcerto")).Clear();
    AtualizarBotaoTitulos();
    AtualizarGrades();
}

void TnFprDPTransacao::AtualizarBotaoTitulos()
{
    const int f = FTransacao->FinalidadeAcerto;
    SetBotaoCaption(L("btnTitulos"), f == 1 ? L("Contas a Receber") : f == 2 ? L("Contas a Pagar") : L("Títulos"));
    // A receipt settles receivable titles and a payment payable ones.
    SetBotaoHabilitado(L("btnTitulos"), (f == 1 || f == 2) && !FTransacao->DesabilitarOrigem);
}

void TnFprDPTransacao::Titulos()
{
    if (FTransacao->FinalidadeAcerto != 1 && FTransacao->FinalidadeAcerto != 2)
        throw EnException(L("Os títulos a baixar por transação são os de contas a receber e a pagar."));
    QDate data = FTransacao->DataTransacao;
    int gerar = FGerarUmaTransacaoPorTitulo;
    AbrirTitulos(data, gerar);
    AplicarData(data);
    // The dialog offers it for a new transaction only, as the panel does.
    if (FTransacao->CodigoTransacao == 0 && gerar != FGerarUmaTransacaoPorTitulo) {
        FGerarUmaTransacaoPorTitulo = gerar;
        Param(L("pGerarUmaTransacaoPorTitulo")).SetAsInteger(gerar);
        FTransacao->GerarUmaTransacaoPorTitulo = gerar == 1;
        if (!FTransacao->Origem.empty())
            FTransacao->TemAlteracao = true;
    }
    ProcessarContasAdicionais();
    AtualizarGrades();
    ProporContaCaixa();
}

void TnFprDPTransacao::ProcessarContasAdicionais()
{
    // A sale integration keeps its charges on its lines.
    if (FTransacao->TipoAcerto != 6)
        FTransacao->ProcessarContasAdicionaisOrigem();
    else
        FTransacao->RecalcularTotais();
}

QString TnFprDPTransacao::Rodape(bool origem) const
{
    const TTransacao &t = *FTransacao;
    if (origem)
        return L("Total das Origens: ") + nFormatarNumero(t.TotalOrigem.Abs());
    return L("Total dos Destinos: ") + nFormatarNumero(t.TotalDestino.Abs());
}

QString TnFprDPTransacao::TextoSaldo() const
{
    return L("Saldo: ") + nFormatarNumero(FTransacao ? FTransacao->TotalDiferenca.Abs() : Decimal());
}

QString TnFprDPTransacao::TextoUltimaAlteracao() const
{
    if (!FTransacao || FTransacao->CodigoTransacao <= 0)
        return QString();
    const QVariant v = nDMSQLDataSet::PegarValorCampo(
        L("FPRACERTO A left join USUARIO U on U.CODIGOUSUARIO = A.CODIGOUSUARIO"),
        L("A.DATAHORAALTERACAO, coalesce(U.NOME, U.LOGIN)"), L("A.CODIGOESCRIT = ? and A.CODIGOACERTO = ?"),
        {FTransacao->CodigoEscrit, FTransacao->CodigoTransacao});
    const QVariantList l = v.toList();
    if (l.size() < 2 || nValor::IsNull(l.at(0)))
        return QString();
    const QDateTime quando = nValor::AsDateTime(l.at(0), L("DATAHORAALTERACAO"));
    return L("Última Alteração de %1 em %2")
        .arg(nValor::AsString(l.at(1)).trimmed(), quando.toString(L("dd/MM/yyyy HH:mm:ss")));
}

QString TnFprDPTransacao::CorSaldo() const
{
    if (!FTransacao)
        return L("#000000");
    const TTransacao &t = *FTransacao;
    if (t.TotalOrigem.IsZero() && t.TotalDestino.IsZero())
        return L("#000000");
    return t.TotalDiferenca.IsZero() ? L("#008000") : L("#ff0000");
}

void TnFprDPTransacao::TomarLinhaAtual(const TnClientDataSet &cds, int linha, bool origem)
{
    FTipoChamada = origem ? tcOrigem : tcDestino;
    FHashAtual = 0;
    Decimal valor;
    if (linha >= 0 && linha < cds.RecordCount()) {
        const QVariant h = cds.ValueAt(linha, cds.FieldIndex(L("HASHCODE")));
        FHashAtual = nValor::IsNull(h) ? 0 : nValor::AsInteger(h, L("HASHCODE"));
        const QVariant v = cds.ValueAt(linha, cds.FieldIndex(L("VALOR")));
        valor = nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L("VALOR"));
    }
    // A billing receipt's unified row stands for its account's first received title.
    TConta *c = nullptr;
    if (FHashAtual > 0)
        c = !origem                   ? FTransacao->GetContaDestino(FHashAtual)
            : &cds == &FCdsOrigemUnif ? FTransacao->GetContaOrigemUnif(FHashAtual)
                                      : FTransacao->GetContaOrigem(FHashAtual);
    if (c) {
        if (origem)
            FTransacao->OrigemCurrent = c;
        else
            FTransacao->DestinoCurrent = c;
    }
    SetBotaoHabilitado(L("btnDetalhamento"), c && valor > Decimal());
    AtualizarBotoesLinha();
}

void TnFprDPTransacao::Detalhamento()
{
    TTransacao &t = *FTransacao;
    if (t.TipoAcerto == 7 && t.FinalidadeAcerto == 1 && FTipoChamada != tcDestino)
        throw EnException(L("Para acessar o detalhamento, por favor abra a tela de títulos (Shift+Ctrl+T), selecione "
                            "um dos registros e clique no botão \"Detalhamento\" (F6) "));
    TConta *c = FHashAtual > 0
                    ? (FTipoChamada == tcOrigem ? t.GetContaOrigem(FHashAtual) : t.GetContaDestino(FHashAtual))
                    : nullptr;
    if (!c)
        throw EnException(L("Selecione uma linha da origem ou do destino para o detalhamento."));
    c->OrigemCaixa = FTipoChamada == tcOrigem ? 1 : 2;
    // A new billing receipt of one title: the destination takes the title's observation.
    if (t.EhRecebimentoFaturamento() && t.CodigoTransacao == 0 && FTipoChamada == tcDestino &&
        c->Observacao.trimmed().isEmpty() && t.OrigemUnif.size() == 1)
        c->Observacao =
            nFprConverterObservacaoFat(t.OrigemUnif.front()->Observacao, t.OrigemUnif.front()->Titulo, QString());
    const QDate data = AbrirDetalhamento(*c, FTipoChamada, t.DataTransacao);
    AplicarData(data);
    ProcessarContasAdicionais();
    AtualizarGrades();
}

void TnFprDPTransacao::AplicarData(const QDate &data)
{
    TTransacao &t = *FTransacao;
    if (!data.isValid() || data == FDataOper)
        return;
    FDataOper = data;
    Param(L("pDataOper")).SetAsDate(data);
    t.DataTransacao = data;
    // Lines in another currency follow the quote of the new date.
    t.AtualizarCotacoes();
    if (!t.Origem.empty())
        t.TemAlteracao = true;
}

TConta &TnFprDPTransacao::NovaLinha(bool origem)
{
    if (origem)
        ValidarOrigemAberta(*FTransacao);
    TConta &c = origem ? FTransacao->AddContaOrigem() : FTransacao->AddContaDestino();
    AtualizarGrades();
    return c;
}

void TnFprDPTransacao::ProporValorDestino(TConta &c)
{
    // The value proposed is what is left to balance the transaction.
    if (c.ValorTotal() != Decimal())
        return;
    FTransacao->RecalcularTotais();
    // What is left, in the account's own currency.
    const Decimal falta = FTransacao->TotalOrigem.Abs() - FTransacao->TotalDestino.Abs();
    if (falta > Decimal() && c.Cotacao > Decimal())
        FTransacao->SetValorConta(c, falta.Div(c.Cotacao, 2));
    AtualizarGrades();
}

void TnFprDPTransacao::LerParametros()
{
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    if (FCodigoEscrit == 0)
        FCodigoEscrit = nFprEscritorioAtivo();
    FCodigoPessoa = Param(L("pCodigoPessoaFin")).GetAsIntegerDef(0);
    FCodigoAcerto = Param(L("pCodigoAcerto")).GetAsIntegerDef(0);
    FFinalidadeAcerto = Param(L("pTipoOper")).GetAsIntegerDef(0);
    FDataOper = Param(L("pDataOper")).GetAsDate();
    FGerarUmaTransacaoPorTitulo = Param(L("pGerarUmaTransacaoPorTitulo")).GetAsIntegerDef(0);
    if (FListaTitulosBaixar.trimmed().isEmpty()) {
        FListaTitulosBaixar = Param(L("pListaTitulosBaixar")).GetAsString();
        Param(L("pListaTitulosBaixar")).Clear();
    }
    FTransacao->DataTransacao = FDataOper;
}

void TnFprDPTransacao::ValidarDado()
{
    // A stored transaction brings its own purpose: read it before the required parameters are checked.
    const int codigo = Param(L("pCodigoAcerto")).GetAsIntegerDef(0);
    int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    if (escrit == 0)
        escrit = nFprEscritorioAtivo();
    if (codigo > 0 && escrit > 0) {
        const QVariant l = nDMSQLDataSet::PegarValorCampo(L("FPRACERTO"), L("FINALIDADEACERTO, TIPOACERTO, DATAACERTO"),
                                                          L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, codigo});
        if (nValor::IsNull(l))
            throw EnField(L("pCodigoAcerto"), TFprMensagens::TransacaoNaoLocalizada());
        const QVariantList v = l.toList();
        if (nValor::AsInteger(v.value(1), L("TIPOACERTO")) == 2)
            throw EnField(L("pCodigoAcerto"), TFprMensagens::NaoEhTransacao());
        if (!nValor::IsNull(v.value(0)))
            Param(L("pTipoOper")).SetAsInteger(nValor::AsInteger(v.value(0), L("FINALIDADEACERTO")));
        if (Param(L("pDataOper")).IsEmpty() && !nValor::IsNull(v.value(2)))
            Param(L("pDataOper")).SetAsDate(nValor::AsDate(v.value(2), L("DATAACERTO")));
    }
    TnDMPowerParamTab::ValidarDado();
    SeguirModeloDoProcesso();
    LerParametros();
    ValidarEscritorioTransacao(FCodigoEscrit);
    ValidarUsuarioTemDireito(FCodigoAcerto > 0 ? 0 : 1, FFinalidadeAcerto);
    if (FCodigoAcerto == 0) {
        const QVariant inicio = nDMSQLDataSet::PegarValorCampo(L("FPRCFGFINANCEIRO"), L("DATAINICIOUTILFPR"),
                                                               L("CODIGOESCRIT = ?"), {FCodigoEscrit});
        if (!nValor::IsNull(inicio) && nValor::AsDate(inicio, L("DATAINICIOUTILFPR")) > FDataOper)
            throw EnField(L("pDataOper"), TFprMensagens::DataMenorQueInicialControleCaixa(
                                              nValor::AsDate(inicio, L("DATAINICIOUTILFPR"))));
    }
}

void TnFprDPTransacao::Executar()
{
    TnDMPowerParamTab::Executar();
    SeguirModeloDoProcesso();
    if (!FecharJanela())
        return;
    LerParametros();
    GetMsgTreeLista()->Limpar();
    const QString origem = Param(L("pContasOrigem")).GetAsString();
    const QString destino = Param(L("pContasDestino")).GetAsString();
    // Given its lines, the run is asked for the transaction; opened empty, the window makes it.
    const bool comLinhas = !origem.trimmed().isEmpty() || !destino.trimmed().isEmpty();
    if (comLinhas)
        PedirItens();
    TTransacao &t = *FTransacao;
    t.Clear();
    t.ListaTitulosBaixar = nFprLerListaTitulosBaixar(FListaTitulosBaixar);
    FListaTitulosBaixar.clear();
    t.CodigoEscrit = FCodigoEscrit;
    t.CodigoTransacao = FCodigoAcerto;
    t.DataTransacao = FDataOper;
    t.FinalidadeAcerto = FFinalidadeAcerto;
    t.CodigoPessoaFin = FCodigoPessoa;
    t.GerarUmaTransacaoPorTitulo = FGerarUmaTransacaoPorTitulo == 1;
    if (FCodigoAcerto > 0) {
        const bool ok = t.CarregarTransacao();
        MostrarMensagensModelo();
        if (!ok)
            return;
        // The date of the panel wins: a different one is a change to save.
        if (FDataOper.isValid() && FDataOper != t.DataTransacao) {
            t.DataTransacao = FDataOper;
            t.AtualizarCotacoes();
            t.TemAlteracao = true;
        }
    }
    t.DesabilitarOrigem = OrigemFechada(t);
    AtualizarBotaoTitulos();
    // Titles given in advance (the agenda's) are chosen at once, without the dialog.
    const bool titulosDados = !t.ListaTitulosBaixar.isEmpty();
    if (titulosDados && (t.FinalidadeAcerto == 1 || t.FinalidadeAcerto == 2))
        Titulos();
    AdicionarLinhas(origem, true);
    AdicionarLinhas(destino, false);
    AtualizarGrades();
    if (comLinhas) {
        // The save starts the tree again: it asks for the transaction again.
        FContarGravacao = true;
        try {
            actGravarExecute();
        } catch (...) {
            FContarGravacao = false;
            throw;
        }
        FContarGravacao = false;
        if (!t.OperacaoSucesso)
            throw EnException(TFprMensagens::TransacaoNaoGravada());
        // Saved: another run opens the stored transaction without adding the lines twice.
        Param(L("pContasOrigem")).Clear();
        Param(L("pContasDestino")).Clear();
    } else if (FCodigoAcerto == 0 && ExecucaoInterativa()) {
        // Run from the window; a caller that runs the editor sets the entry up itself.
        ComecarEntrada(!titulosDados);
    }
}

void TnFprDPTransacao::AdicionarLinhas(const QString &texto, bool origem)
{
    for (const QString &item : texto.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype igual = item.indexOf(u'=');
        bool ok = false;
        const int conta = item.left(igual).trimmed().toInt(&ok);
        if (igual < 0 || !ok)
            throw EnException(L("Linha inválida: \"%1\" (conta=valor)").arg(item));
        if (origem)
            AdicionarOrigem(conta, item.mid(igual + 1));
        else
            AdicionarDestino(conta, item.mid(igual + 1));
    }
}

void TnFprDPTransacao::MostrarMensagensModelo()
{
    for (const TMensagem &m : FTransacao->ListaMensagens)
        MsgTree(m.Tipo, m.Mensagem);
}

void TnFprDPTransacao::AtualizarGrades()
{
    const auto encher = [this](TnClientDataSet &cds, const auto &linhas) {
        cds.EmptyDataSet();
        const bool titulo = cds.FindField(L("CODIGOTITULO")) != nullptr;
        const bool sugerida = cds.FindField(L("ContaSugerida")) != nullptr;
        for (const auto &c : linhas) {
            QVariantList v{c->HashCode, c->CodigoConta > 0 ? QVariant(c->CodigoConta) : QVariant(), c->DescrConta};
            // The title a line settles: its code and observation.
            if (titulo)
                for (const QString *texto : {&c->Titulo.FCodigoTitulo, &c->Titulo.FObservacao})
                    v << (texto->trimmed().isEmpty()
                              ? QVariant()
                              : QVariant(texto->left(texto == &c->Titulo.FCodigoTitulo ? 10 : 100)));
            v << QVariant::fromValue(c->ValorConta) << c->TipoMovimento << c->ModalidadeConta
              << QVariant::fromValue(c->Cotacao) << QVariant::fromValue(c->ValorReais());
            if (sugerida)
                v << (c->HashCode == FHashSugerida && c->CodigoConta == FContaSugerida ? 1 : 0);
            cds.AppendRow(v);
        }
    };
    // A transfer settles no title: the origin shows its accounts only.
    for (const char *campo : {"CODIGOTITULO", "DESCRTITULO"})
        FCdsOrigem.FieldByName(L(campo))->SetVisible(FTransacao->FinalidadeAcerto != 3);
    encher(FCdsOrigem, FTransacao->Origem);
    encher(FCdsOrigemCalc, FTransacao->OrigemCalc);
    // The unified lines summed by account, with the titles they receive.
    FCdsOrigemUnif.EmptyDataSet();
    QList<int> contas;
    for (const auto &u : FTransacao->OrigemUnif)
        if (!contas.contains(u->CodigoConta))
            contas << u->CodigoConta;
    for (const int conta : contas) {
        Decimal valor;
        QStringList titulos;
        QString descr;
        int primeira = 0;
        for (const auto &u : FTransacao->OrigemUnif)
            if (u->CodigoConta == conta) {
                valor += u->ValorTotal();
                titulos << u->Titulo.FCodigoTitulo;
                descr = u->DescrConta;
                if (primeira == 0)
                    primeira = u->HashCode;
            }
        FCdsOrigemUnif.AppendRow({conta > 0 ? QVariant(conta) : QVariant(), descr, titulos.join(L(", ")),
                                  L("Recebimento"), QVariant::fromValue(valor), primeira});
    }
    encher(FCdsDestino, FTransacao->Destino);
    NotificarGrades();
    AtualizarBotoesLinha();
    AtualizarBotoesTransacao();
}

void TnFprDPTransacao::RemoverOrigemUnificada(int linha)
{
    TTransacao &t = *FTransacao;
    FCdsOrigemUnif.SetRecNo(linha + 1);
    const QVariant v = FCdsOrigemUnif.FieldByName(L("CODIGOCONTA"))->Value();
    const int conta = nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L("CODIGOCONTA"));
    QStringList titulos;
    for (const auto &u : t.OrigemUnif)
        if (u->CodigoConta == conta)
            titulos << u->Titulo.FCodigoTitulo;
    for (const QString &titulo : titulos)
        t.RemoverContasTitulo(titulo, true);
    t.ProcessarContasAdicionaisOrigem();
    // A new receipt left without billing titles is an ordinary receipt again.
    if (t.OrigemUnif.empty() && t.Origem.empty() && t.CodigoTransacao == 0)
        t.TipoAcerto = 1;
    t.RecalcularTotais();
    t.TemAlteracao = true;
    AtualizarGrades();
}

TConta &TnFprDPTransacao::Linha(int hashCode) const
{
    TConta *c = FTransacao->GetContaOrigem(hashCode);
    if (!c)
        c = FTransacao->GetContaDestino(hashCode);
    if (!c)
        c = FTransacao->GetContaOrigemCalc(hashCode);
    if (!c)
        throw EnException(L("Linha %1 não encontrada na transação.").arg(hashCode));
    return *c;
}

int TnFprDPTransacao::AdicionarOrigem(int codigoConta, const QString &valor)
{
    TConta &c = NovaLinha(true);
    AlterarConta(c.HashCode, codigoConta);
    AlterarValor(c.HashCode, valor);
    return c.HashCode;
}

int TnFprDPTransacao::AdicionarDestino(int codigoConta, const QString &valor)
{
    TConta &c = NovaLinha(false);
    AlterarConta(c.HashCode, codigoConta);
    if (valor.trimmed().isEmpty())
        ProporValorDestino(c);
    else
        AlterarValor(c.HashCode, valor);
    return c.HashCode;
}

void TnFprDPTransacao::AlterarConta(int hashCode, int codigoConta)
{
    TrocarConta(hashCode, codigoConta);
}

int TnFprDPTransacao::TrocarConta(int hashCode, int codigoConta)
{
    if (codigoConta <= 0)
        throw EnField(L("CODIGOCONTA"), L("Informe a Conta!"));
    const QVariant v = nDMSQLDataSet::PegarValorCampo(
        L("FPRCONTA"), L("TIPOCONTA, EHPLANOESPEC, CODIGOESCRITORIO, MODALIDADECONTA, CODIGOMOEDA"),
        L("CODIGOCONTA = ?"), {codigoConta});
    if (nValor::IsNull(v))
        throw EnField(L("CODIGOCONTA"), TFprMensagens::ContaNaoLocalizada());
    const QVariantList l = v.toList();
    if (nValor::AsInteger(l.value(0), L("TIPOCONTA")) != 2)
        throw EnField(L("CODIGOCONTA"), TFprMensagens::ContaAnalitica());
    const int escritorio = nValor::IsNull(l.value(2)) ? 0 : nValor::AsInteger(l.value(2), L("CODIGOESCRITORIO"));
    if (nValor::AsString(l.value(1)).trimmed() == L("1") && escritorio != 0 && escritorio != FTransacao->CodigoEscrit)
        throw EnField(L("CODIGOCONTA"), TFprMensagens::ContaNaoLocalizada());
    // An account in another currency needs its quote of the operation date.
    const int modalidade = nValor::IsNull(l.value(3)) ? 0 : nValor::AsInteger(l.value(3), L("MODALIDADECONTA"));
    const int moeda = nValor::IsNull(l.value(4)) ? 0 : nValor::AsInteger(l.value(4), L("CODIGOMOEDA"));
    if (modalidade == 5 && moeda != 0 && !TTransacao::PegarCotacao(moeda, FTransacao->DataTransacao))
        throw EnField(L("CODIGOCONTA"),
                      TFprMensagens::MoedaSemCotacao(TTransacao::PegarNomeMoeda(moeda), FTransacao->DataTransacao));
    TTransacao &t = *FTransacao;
    TConta *c = &Linha(hashCode);
    const bool origem = t.GetContaOrigem(hashCode) != nullptr;
    if (origem)
        ValidarOrigemAberta(t);
    if (c->CodigoConta == codigoConta)
        return hashCode;
    if (c->Operacao != 1 && (origem || t.GetContaDestino(hashCode))) {
        // A line already entered is never re-pointed: a new line takes the account, in the old one's place.
        auto &lista = origem ? t.Origem : t.Destino;
        const auto posicao =
            std::find_if(lista.begin(), lista.end(), [&](const auto &l) { return l.get() == c; }) - lista.begin();
        TConta &nova = origem ? t.AddContaOrigem() : t.AddContaDestino();
        if (origem)
            t.SetValorConta(nova, c->ValorConta);
        t.RemoverConta(hashCode);
        std::rotate(lista.begin() + posicao, lista.end() - 1, lista.end());
        c = &nova;
        if (origem)
            t.OrigemCurrent = c;
        else
            t.DestinoCurrent = c;
        FHashAtual = c->HashCode;
    }
    t.SetCodigoConta(*c, codigoConta);
    // An origin line on another account no longer settles the title it had.
    if (origem && c->Titulo.TemTitulo()) {
        c->Titulo = TTitulo();
        t.RecalcularTotais();
    }
    AtualizarGrades();
    return c->HashCode;
}

void TnFprDPTransacao::AlterarValor(int hashCode, const QString &valor)
{
    TConta &c = Linha(hashCode);
    if (FTransacao->GetContaOrigem(hashCode))
        ValidarOrigemAberta(*FTransacao);
    FTransacao->SetValorConta(c, Valor(valor));
    // An account with a fixed split over cost centres apportions the line at once.
    if (nFprUsaCentroCusto(FTransacao->CodigoEscrit, FTransacao->DataTransacao))
        FTransacao->ProporRateioAutomatico(c);
    AtualizarGrades();
}

void TnFprDPTransacao::RemoverLinha(int hashCode)
{
    FTransacao->RemoverConta(hashCode);
    AtualizarGrades();
}

void TnFprDPTransacao::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    TTransacao &t = *FTransacao;
    ValidarEscritorioTransacao(FCodigoEscrit);
    if (t.CodigoTransacao > 0)
        ValidarUsuarioTemDireito(2, t.FinalidadeAcerto);
    // Lines of no value are dropped, as a grid row being entered with 0 is.
    std::vector<int> vazias;
    for (const auto *lista : {&t.Origem, &t.Destino})
        for (const auto &c : *lista)
            if (c->ValorTotal() <= Decimal() && c->Operacao == 1)
                vazias.push_back(c->HashCode);
    for (int h : vazias)
        t.RemoverConta(h);
    GetMsgTreeLista()->Limpar();
    if (FContarGravacao)
        PedirItens();
    const bool ok = t.Salvar();
    MostrarMensagensModelo();
    if (ok) {
        if (FContarGravacao)
            ItemGravado(t.TransacoesGravadas);
        // The management splits typed while the transaction was edited are written with it.
        nFprTransacaoContabil::AplicarGerenciais(t.CodigoEscrit, t.CodigoTransacao);
        MsgTree(tmSucesso, TFprMensagens::TransacaoGravada(t.CodigoTransacao));
        // The transaction stays saved when its documents cannot be written; they stay pending.
        FDocumentos.Gravar(t.CodigoTransacao);
        // The window goes on to the next entry; a run without one (the command line, another module) keeps the
        // stored transaction for its caller to read.
        if (ExecucaoInterativa()) {
            IniciarNovaEntrada();
            // Not when the save answers the question of a window being closed or run again.
            if (!FFechando)
                ComecarEntrada();
            return;
        }
        Param(L("pCodigoAcerto")).SetAsInteger(t.CodigoTransacao);
    }
    AtualizarGrades();
}

void TnFprDPTransacao::actCancelarExecute()
{
    TnDMPowerParamTab::actCancelarExecute();
    FDocumentos.Descartar();
    TTransacao &t = *FTransacao;
    // The window drops what was typed and starts a new entry of the same office, operation and date, a stored
    // transaction's included; a run without one (the history adjustment) keeps the stored transaction as it is.
    if (ExecucaoInterativa()) {
        const int finalidade = t.FinalidadeAcerto;
        const QDate data = t.DataTransacao;
        Param(L("pCodigoAcerto")).Clear();
        LerParametros();
        // A transaction opened by its code alone gives the new entry its operation and date.
        if (FFinalidadeAcerto == 0) {
            FFinalidadeAcerto = finalidade;
            Param(L("pTipoOper")).SetAsInteger(finalidade);
        }
        if (!FDataOper.isValid() && data.isValid()) {
            FDataOper = data;
            Param(L("pDataOper")).SetAsDate(data);
        }
        t.OperacaoSucesso = false;
        IniciarNovaEntrada();
        return;
    }
    const int escrit = t.CodigoEscrit, codigo = t.CodigoTransacao, finalidade = t.FinalidadeAcerto;
    const QDate data = t.DataTransacao;
    nFprTransacaoContabil::DescartarGerenciais(escrit, codigo);
    t.Clear();
    t.CodigoEscrit = escrit;
    t.CodigoTransacao = codigo;
    t.FinalidadeAcerto = finalidade;
    t.DataTransacao = data;
    if (codigo > 0)
        t.CarregarTransacao();
    t.DesabilitarOrigem = OrigemFechada(t);
    AtualizarBotaoTitulos();
    AtualizarGrades();
    if (codigo == 0)
        ComecarEntrada();
}

bool TnFprDPTransacao::ExcluirTransacao()
{
    TTransacao &t = *FTransacao;
    if (t.CodigoTransacao <= 0 || (t.DesabilitarOrigem && t.TipoAcerto != 7))
        return false;
    ValidarUsuarioTemDireito(3, t.FinalidadeAcerto);
    if (Ndialogs::nMessageDlg(L("Deseja remover a transação ?"), mtConfirmation, {L("Sim"), L("Não")}) != 0)
        return false;
    GetMsgTreeLista()->Limpar();
    const int codigo = t.CodigoTransacao;
    // Deletar checks again; checking first keeps the transaction on screen with the reasons.
    if (!t.ValidarDeletar() || !t.Deletar()) {
        MostrarMensagensModelo();
        return false;
    }
    MostrarMensagensModelo();
    MsgTree(tmSucesso, TFprMensagens::TransacaoExcluida(codigo));
    IniciarNovaEntrada();
    return true;
}

void TnFprDPTransacao::ImprimirRecibo()
{
    const TTransacao &t = *FTransacao;
    const QString relatorio = RelatorioRecibo(PegarProduto(), t.FinalidadeAcerto);
    if (t.CodigoTransacao <= 0 || relatorio.isEmpty())
        return;
    const TnDocumentoRelatorio doc = nFprReciboTransacao::Documento(t);
    QVariantMap parametros{{L("pCodigoEscrit"), t.CodigoEscrit}, {L("pCodigoAcerto"), t.CodigoTransacao}};
    if (PegarProduto() == 2) {
        parametros.insert(L("pDataInicial"), t.DataTransacao.toString(L("dd/MM/yyyy")));
        parametros.insert(L("pDataFinal"), t.DataTransacao.toString(L("dd/MM/yyyy")));
    } else {
        for (const char *p : {"pCodigoPagarCab", "pCodigoPagar", "pCodigoPagBaixa"})
            parametros.insert(L(p), QString());
    }
    if (!TnRelatorios::Instance().Mostrar(doc, parametros, relatorio))
        Ndialogs::nShowMessage(
            L("Não há visualizador de relatórios nesta sessão para exibir \"%1\".").arg(doc.Titulo()));
}

bool TnFprDPTransacao::TemAlteracaoPendente() const
{
    const bool modelo = FTransacao && TTransacao::ExisteObjeto() && &TTransacao::GetInstance() == FTransacao.get();
    return (modelo && FTransacao->TemAlteracao) || FDocumentos.TemAlteracoes();
}

bool TnFprDPTransacao::FecharJanela()
{
    if (!TemAlteracaoPendente())
        return true;
    const int r = Ndialogs::nMessageDlg(L("Existem alterações pendentes. Deseja gravar as mesmas?"), mtConfirmation,
                                        {L("Sim"), L("Não"), L("Cancelar")});
    if (r == 0) {
        FFechando = true;
        const auto fim = qScopeGuard([this] { FFechando = false; });
        actGravarExecute();
        return FTransacao->OperacaoSucesso;
    }
    if (r == 1) {
        FTransacao->TemAlteracao = false;
        return true;
    }
    return false;
}

QString TnFprDPTransacao::LblTransacao() const
{
    QString s;
    if (PegarProduto() == 0)
        s += L("Escritório: %1 | ").arg(FCodigoEscrit);
    s += L("Operação: %1 | ").arg(TFprListDescricao::DescricaoFinalidadeAcertoExtenso(FFinalidadeAcerto));
    s += L("Data: ") + FDataOper.toString(L("dd/MM/yyyy"));
    const int origem = FTransacao->CodigoTransacao > 0 ? FTransacao->OrigemDado : 2;
    if (origem > 0)
        s += L(" | Origem Dado: ") + (origem == 2 ? L("Digitado") : origem == 3 ? L("Importado") : L("Automático"));
    return s;
}

void TnFprDPTransacao::AtualizarBotoesLinha()
{
    const TConta *c = FTransacao->GetContaCurrent(FTipoChamada);
    const int tipoChamada = FTipoChamada;
    const int modalidade = c ? c->ModalidadeConta : 0;
    const bool cheque = modalidade == 2 || modalidade == 3;
    SetBotaoHabilitado(L("btnCheques"),
                       c && !FTransacao->DesabilitarOrigem &&
                           (tipoChamada != 2 ? cheque || modalidade == 4
                                             : cheque || (modalidade == 4 && FTransacao->FinalidadeAcerto != 1)));
    // A unified line is not written itself (its spread lines are): shares given to it would be lost.
    const bool unificada = c && FTransacao->GetContaOrigemUnif(c->HashCode) == c;
    SetBotaoHabilitado(L("btnRateioCentroCusto"),
                       c && !unificada && c->ValorConta > Decimal() && c->GetTemRateioCentroCusto());
}

TConta &TnFprDPTransacao::LinhaAtual() const
{
    TConta *c = FTransacao->GetContaCurrent(FTipoChamada);
    if (!c)
        throw EnException(L("Selecione uma linha da transação."));
    return *c;
}

void TnFprDPTransacao::AbrirChequesLinha()
{
    TConta &c = LinhaAtual();
    TTransacao &t = *FTransacao;
    // Passing cheques on needs a stored cheque that can go: received, or for a movement also returned.
    const TConta *origem = t.OrigemCurrent;
    if (origem && (origem->ModalidadeConta == 2 || origem->ModalidadeConta == 3) && t.FinalidadeAcerto != 1 &&
        !(t.FinalidadeAcerto == 3 && FTipoChamada == 2 && c.TipoMovimento == 1) &&
        !nDMSQLDataSet::PegarTemRegistro(
            L("FPRCHEQUE"),
            L("CODIGOESCRIT = ? and CODIGOCHEQUE > 0 and (STATUSCHEQUE = 1 or (STATUSCHEQUE = 3 and ? = 3))"),
            {t.CodigoEscrit, t.FinalidadeAcerto}))
        return;
    const int hash = c.HashCode, tipoChamada = FTipoChamada;
    AbrirChequesConta(FTipoChamada, c.TipoMovimento, t.CodigoPessoaFin, t.DataTransacao, t.DataTransacao);
    t.RecalcularTotais();
    // A line the cheques left without value has it typed next.
    if (const TConta *l = t.GetConta(tipoChamada, hash);
        l && tipoChamada != tcOrigemCalc && !t.DesabilitarOrigem && l->ValorConta <= Decimal())
        FHashValorPendente = hash;
    AtualizarGrades();
}

std::pair<int, QString> TnFprDPTransacao::CelulaValorPendente(bool origem)
{
    const auto &linhas = origem ? FTransacao->Origem : FTransacao->Destino;
    for (std::size_t i = 0; FHashValorPendente > 0 && i < linhas.size(); ++i)
        if (linhas[i]->HashCode == FHashValorPendente) {
            FHashValorPendente = 0;
            const QString campo = FCampoPendente.isEmpty() ? L("VALOR") : FCampoPendente;
            FCampoPendente.clear();
            return {int(i), campo};
        }
    return {-1, QString()};
}

void TnFprDPTransacao::SeguirDestino(int hashCode)
{
    // A cell handed over runs outside the window's actions: the save goes on to the next entry as a click on
    // "Gravar" does, its refusal shown at the cell.
    if (ExecucaoInterativa()) {
        AposValorDestino(hashCode);
        return;
    }
    const TnResultadoExecucao r = ExecutarAcao([this, hashCode] { AposValorDestino(hashCode); });
    if (r.Status != TnStatusExecucao::Concluido && !r.Mensagem.isEmpty())
        throw EnException(r.Mensagem);
}

bool TnFprDPTransacao::EnterNoValor(bool origem, int linha, int tecla, int modificadores)
{
    const TnClientDataSet &cds = origem ? FCdsOrigem : FCdsDestino;
    // Tab acts as Enter.
    if ((tecla != Qt::Key_Return && tecla != Qt::Key_Enter && tecla != Qt::Key_Tab) ||
        (modificadores & Qt::ControlModifier) ||
        (origem ? FCampoOrigem : FCampoDestino).compare(L("VALOR"), Qt::CaseInsensitive) != 0 || linha < 0 ||
        linha >= cds.RecordCount())
        return false;
    const int hash = HashDaLinha(cds, linha);
    if (VoltarAConta(hash, tecla, modificadores))
        return true;
    if (origem) {
        AposValorOrigem(hash, false);
        return true;
    }
    // The destination line just entered is taken as it stands (the value proposed); without its account or value,
    // the value is typed.
    const TConta *c = FTransacao->GetContaDestino(hash);
    if (!c ||
        (linha == cds.RecordCount() - 1 && c->Operacao == 1 && (c->CodigoConta <= 0 || c->ValorConta <= Decimal())))
        return false;
    AposValorDestino(hash);
    return true;
}

bool TnFprDPTransacao::VoltarAConta(int hashCode, int tecla, int modificadores)
{
    if ((tecla != Qt::Key_Return && tecla != Qt::Key_Enter) || !(modificadores & Qt::ShiftModifier))
        return false;
    FHashValorPendente = hashCode;
    FCampoPendente = L("CODIGOCONTA");
    NotificarGrades();
    return true;
}

void TnFprDPTransacao::AposValorDestino(int hashCode)
{
    TTransacao &t = *FTransacao;
    TConta *c = t.GetContaDestino(hashCode);
    if (!c || t.Destino.empty())
        return;
    // A line higher up goes on to the next one.
    if (t.Destino.back().get() != c) {
        const auto linha =
            std::find_if(t.Destino.begin(), t.Destino.end(), [c](const auto &l) { return l.get() == c; });
        if (linha == t.Destino.end())
            return;
        FHashValorPendente = (*(linha + 1))->HashCode;
        FCampoPendente = L("VALOR");
        NotificarGrades();
        return;
    }
    t.RecalcularTotais();
    // A line already there (a stored transaction's) goes on to a new line as an unbalanced one does: only a line
    // just entered that balances the transaction saves it.
    if (t.TotalDiferenca != Decimal() || c->Operacao != 1) {
        // One transaction per title pays each title from its one destination.
        if (FGerarUmaTransacaoPorTitulo == 1)
            return;
        FHashValorPendente = NovaLinha(false).HashCode;
        FCampoPendente = L("CODIGOCONTA");
        NotificarGrades();
        return;
    }
    // Balanced by a line just entered: saved at once. A bank paying, or a cheque account taking a transfer, has its
    // cheques given first.
    const bool bancoPaga = c->TipoMovimento == -1 && c->ModalidadeConta == 4;
    const bool chequeRecebe =
        t.FinalidadeAcerto == 3 && c->TipoMovimento == 1 && (c->ModalidadeConta == 2 || c->ModalidadeConta == 3);
    if (bancoPaga || chequeRecebe) {
        FTipoChamada = tcDestino;
        t.DestinoCurrent = c;
        AbrirChequesLinha();
        // Cheques that do not make up the value leave it to be typed (or the cheques given) again: a save now
        // would drop the line.
        t.RecalcularTotais();
        const TConta *l = t.GetContaDestino(hashCode);
        if (!l || l->ValorConta <= Decimal() || t.TotalDiferenca != Decimal())
            return;
    }
    actGravarExecute();
}

void TnFprDPTransacao::AposValorOrigem(int hashCode, bool digitado)
{
    TTransacao &t = *FTransacao;
    TConta *c = t.GetContaOrigem(hashCode);
    if (!c)
        return;
    const auto &origens = t.Origem;
    std::size_t i = 0;
    while (i < origens.size() && origens[i].get() != c)
        ++i;
    const bool ultima = i + 1 >= origens.size();
    // The line just entered: without an account its account is typed first; with one, its detail and its shares
    // are given and the next line is entered.
    if (ultima && c->Operacao == 1) {
        if (c->CodigoConta <= 0) {
            FHashValorPendente = hashCode;
            FCampoPendente = L("CODIGOCONTA");
            NotificarGrades();
            return;
        }
        if (c->ValorConta > Decimal() && PodeMostrarJanelas()) {
            FTipoChamada = tcOrigem;
            FHashAtual = hashCode;
            t.OrigemCurrent = c;
            Detalhamento();
        }
        VerificarRateio(hashCode, true);
        // The next line once the cell is closed: a window shown meanwhile (the detail, the shares) closed the
        // cell's editor already, and the grid is not filled again under it.
        QMetaObject::invokeMethod(
            this,
            [this, hashCode] {
                if (FTransacao->DesabilitarOrigem || !FTransacao->GetContaOrigem(hashCode))
                    return;
                FHashValorPendente = NovaLinha(true).HashCode;
                FCampoPendente = L("CODIGOCONTA");
                NotificarGrades();
            },
            Qt::QueuedConnection);
        NotificarGrades();
        return;
    }
    // A line changed higher up goes on to the next one; the last one to a new line. One only passed over keeps its
    // shares as they are.
    if (digitado)
        VerificarRateio(hashCode, true);
    if (!ultima) {
        FHashValorPendente = origens[i + 1]->HashCode;
        FCampoPendente = L("VALOR");
    } else if (!t.DesabilitarOrigem) {
        FHashValorPendente = NovaLinha(true).HashCode;
        FCampoPendente = L("CODIGOCONTA");
    }
    NotificarGrades();
}

void TnFprDPTransacao::AposContaDigitada(int hashCode, bool origem, const QString &texto)
{
    TTransacao &t = *FTransacao;
    const int antes = Linha(hashCode).CodigoConta;
    const int atual = TrocarConta(hashCode, nFprConta::ContaDigitada(texto, t.CodigoEscrit));
    TConta &c = Linha(atual);
    // The value is typed (or taken with Enter) next.
    FHashValorPendente = atual;
    FCampoPendente = L("VALOR");
    // A cheque account taking a destination, or giving a transfer's origin, has its value from its cheques, given
    // at once in their dialog (where windows can be shown).
    const bool cheques = (c.ModalidadeConta == 2 || c.ModalidadeConta == 3) && (!origem || t.FinalidadeAcerto == 3);
    if (cheques && c.CodigoConta != antes && PodeMostrarJanelas()) {
        FTipoChamada = origem ? tcOrigem : tcDestino;
        FHashAtual = atual;
        if (origem)
            t.OrigemCurrent = &c;
        else
            t.DestinoCurrent = &c;
        AbrirChequesLinha();
        FHashValorPendente = t.GetConta(FTipoChamada, atual) ? atual : 0;
        FCampoPendente = L("VALOR");
    } else if (!origem) {
        ProporValorDestino(c);
    }
    NotificarGrades();
}

bool TnFprDPTransacao::PassarAoOutroLado(bool origem, int tecla, int modificadores)
{
    if (tecla != (origem ? Qt::Key_Down : Qt::Key_Up) || !(modificadores & Qt::ControlModifier))
        return false;
    TTransacao &t = *FTransacao;
    // A billing receipt's origin is its unified grid: its rows are the titles received, none is typed there.
    const bool unificada = t.EhRecebimentoFaturamento();
    // The line being entered on the side left stays when it has its account and goes when it has none: no empty
    // line is left behind.
    if (!(origem && unificada)) {
        std::vector<int> vazias;
        for (const auto &c : origem ? t.Origem : t.Destino)
            if (c->Operacao == 1 && c->CodigoConta <= 0)
                vazias.push_back(c->HashCode);
        for (const int h : vazias)
            t.RemoverConta(h);
    }
    t.RecalcularTotais();
    // The other side's account, on its current line (its last one when none is current; a new one when it has none
    // yet, so the account is typed at once); the unified grid's cursor stays where it is.
    if (origem || !unificada) {
        const auto &linhas = origem ? t.Destino : t.Origem;
        if (linhas.empty() && (origem || !t.DesabilitarOrigem))
            NovaLinha(!origem);
        const TConta *atual = origem ? t.DestinoCurrent : t.OrigemCurrent;
        const auto achada =
            std::find_if(linhas.begin(), linhas.end(), [atual](const auto &l) { return l.get() == atual; });
        const int alvo = achada != linhas.end() ? (*achada)->HashCode : linhas.empty() ? 0 : linhas.back()->HashCode;
        if (alvo > 0) {
            FHashValorPendente = alvo;
            FCampoPendente = L("CODIGOCONTA");
        }
    }
    setProperty("GradeEmFoco", origem ? L("grdDestino") : unificada ? L("grdOrigemUnif") : L("grdOrigem"));
    AtualizarGrades();
    return true;
}

bool TnFprDPTransacao::PodeMostrarJanelas()
{
    // The desktop always shows windows; a test run only when it scripts them.
    TnExibirModal atual = nSetExibirModal(nullptr);
    const bool pode = static_cast<bool>(atual);
    nSetExibirModal(std::move(atual));
    return pode;
}

void TnFprDPTransacao::VerificarRateio(int hashCode, bool origem)
{
    // A line typed on an account that can be apportioned, whose fixed split does not cover it all, asks for its
    // shares at once (not in test mode: nobody would answer).
    if (ModoTeste())
        return;
    TConta *c = origem ? FTransacao->GetContaOrigem(hashCode) : FTransacao->GetContaDestino(hashCode);
    if (!c || c->ValorConta <= Decimal() || !c->GetTemRateioCentroCusto() ||
        nFprPercentualRateioAutomatico(c->CodigoConta) == Decimal(100))
        return;
    FTipoChamada = origem ? tcOrigem : tcDestino;
    if (origem)
        FTransacao->OrigemCurrent = c;
    else
        FTransacao->DestinoCurrent = c;
    AbrirRateioLinha();
}

void TnFprDPTransacao::AbrirRateioLinha()
{
    TConta &c = LinhaAtual();
    FTransacao->ContaCurrent = &c;
    AbrirRateioCentroCusto(FTipoChamada);
    AtualizarGrades();
}

KALVO_REGISTER_CLASS(TnFprDPTransacao);
