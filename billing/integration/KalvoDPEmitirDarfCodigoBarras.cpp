// "Emitir DARF com Código de Barras": listing of the IRRF and PIS/COFINS/CSLL debits, marking, emission.
#include "billing/integration/KalvoDPEmitirDarfCodigoBarras.h"

#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/ParamComum.h"

#include <QScopeGuard>

namespace
{
// Columns of the one in-memory dataset that CarregarTipo fills, the grid shows, the marking
// methods edit and Emitir reads. Two of them steer the rest: ObjDarf is null on an office's
// heading row and a 1-based position in FDarfs on a debit row, and Preencher holds "1" for a
// marked row and "0" for an unmarked one.
const QString kEscrit = QStringLiteral("CodigoEscrit"), kNomeEscrit = QStringLiteral("NomeEscrit"),
              kEmpresa = QStringLiteral("NomeEmpresa"), kApuracao = QStringLiteral("PeriodoApuracao"),
              kVencimento = QStringLiteral("Vencimento"), kImposto = QStringLiteral("Imposto"),
              kDescricao = QStringLiteral("DescricaoImposto"), kDebito = QStringLiteral("ValorDebito"),
              kMulta = QStringLiteral("Multa"), kJuro = QStringLiteral("Juro"), kTotal = QStringLiteral("Total"),
              kPreencher = QStringLiteral("Preencher"), kObj = QStringLiteral("ObjDarf"),
              kOrdem = QStringLiteral("Ordem");
// Buttons created disabled, since before the first Executar there is nothing to mark or emit.
// HabilitarBotoes walks this list, so a new button that needs loaded debits belongs here too.
const QStringList kBotoes = {QStringLiteral("btnEmitir"), QStringLiteral("btnMarcar"), QStringLiteral("btnPDF")};
} // namespace

void TKalvoDPEmitirDarfCodigoBarras::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7};
    m.categoria = L("070 Relatórios\\03 Movimentos\\02 Faturamento\\034 DARF");
    m.caption = L("Emitir DARF com Código de Barras");
    m.index = 300;
    d.Menus = {m};
    d.VerificaSelecao = PegarVerificaSelecao();
    nGerarActionsRecurso(list, host, L("TKalvoDPEmitirDarfCodigoBarras"), d, QString());
}

void TKalvoDPEmitirDarfCodigoBarras::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetMsgTreeExibir(true);
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Emitir DARF com Código de Barras"));
    nParamComum::AdicionarPeriodo(p, 0, 0);
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Dicionario = L("CODIGOESCRIT")});
    p.Add({.Alias = L("pCodigoCliente"), .Caption = L("Cliente")});
    // Executar looks for the codes 0 and 1 as single characters in this value, so a two-digit code
    // such as 10 would match both of its tests.
    p.Add({.Alias = L("pTipoImposto"),
           .Caption = L("Tipo Imposto"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = L("IRRF=0;COFINS/CSLL/PIS=1"),
           .Requerid = true});
    p.Add({.Alias = L("pOrdem"),
           .Caption = L("Ordenar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Cliente=1;Nome Cliente=2;Inscrição Federal=3"),
           .Requerid = true,
           .Value = L("1"),
           .Visible = false});
    p.Add({.Alias = L("pImpressora"), .Caption = L("Impressora Física"), .CtrlType = ntcComboBox, .Requerid = true});

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnIntegerField>(kEscrit)->SetVisible(false);
    ds.AddField<TnStringField>(kNomeEscrit, 100)->SetVisible(false);
    ds.AddField<TnStringField>(kEmpresa, 100)->SetDisplayLabel(L("Cliente"));
    ds.AddField<TnDateField>(kApuracao)->SetDisplayLabel(L("Apuração"));
    ds.AddField<TnDateField>(kVencimento)->SetDisplayLabel(L("Vencimento"));
    ds.AddField<TnStringField>(kImposto, 20)->SetDisplayLabel(L("Imposto"));
    ds.AddField<TnStringField>(kDescricao, 50)->SetDisplayLabel(L("Descrição"));
    for (const auto &[nome, rotulo] : {std::pair{kDebito, "Valor Débito (R$)"}, std::pair{kMulta, "Multa (R$)"},
                                       std::pair{kJuro, "Juro (R$)"}, std::pair{kTotal, "Total (R$)"}}) {
        TnField *f = ds.AddField<TnFMTBCDField>(nome, 2, 18);
        f->SetDisplayLabel(L(rotulo));
        f->SetDisplayFormat(L("#,##0.00"));
    }
    ds.AddField<TnStringField>(kPreencher, 8)->SetVisible(false);
    ds.AddField<TnIntegerField>(kObj)->SetVisible(false);
    ds.AddField<TnIntegerField>(kOrdem)->SetVisible(false);
    ds.CreateDataSet();
    // Sorting by office and then by Ordem puts a heading, whose Ordem is 0, above its debits,
    // whose Ordem starts at 1. Debits of one office with Ordem 1, 2 and 7 thus stand together
    // under one heading, whatever was appended between them. MarcarSelecionado depends on this
    // adjacency.
    ds.SetIndexFieldNames(kEscrit + u';' + kOrdem);

    AdicionarGrade({.Nome = L("grdDarf"),
                    .Caption = L("Seleção"),
                    .DataSet = &ds,
                    .Pagina = L("Seleção ( &1 )"),
                    .Colunas = {kEmpresa, kApuracao, kVencimento, kImposto, kDescricao, kDebito, kMulta, kJuro, kTotal},
                    .OnEscolher = [this](int linha) { MarcarSelecionado(linha); },
                    .OnTecla =
                        [this](int linha, int tecla, int) {
                            if (tecla != Qt::Key_Space)
                                return false;
                            MarcarSelecionado(linha);
                            return true;
                        },
                    .CorLinha =
                        [this](int linha) {
                            // Grid rows count from 0 and dataset records from 1, hence the + 1.
                            // Asking for a colour moves the cursor of the shared dataset, so code
                            // that works on a row has to position the cursor itself.
                            TnClientDataSet &d = nClientDataSet();
                            d.SetRecNo(linha + 1);
                            if (d.FieldByName(kObj)->IsNull())
                                return 0xE1FFFF; // heading rows on the tooltip colour
                            return d.FieldByName(kPreencher)->AsString() == L("1") ? 0xC8F0C8 : 0;
                        }});
    AdicionarBotao({.Nome = L("btnEmitir"),
                    .Caption = L("Emitir Código de Barras"),
                    .Hint = L("Emitir Código de Barras dos Débitos Selecionados"),
                    .Atalho = L("F6"),
                    .Habilitado = false,
                    .OnClick = [this] { EmitirImpressora(); }});
    // The expression walks the multiplier from 1 to 10 and round again: 3 becomes 4, and 10 gives
    // 0 + 1 = 1.
    AdicionarBotao({.Nome = L("btnTempo"),
                    .Caption = L("Multiplicador de Tempo"),
                    .Hint = L("Alterar o multiplicador de tempo entre comandos"),
                    .OnClick = [] { NDarf::TnSicalc::AlterarIndiceTempo(NDarf::TnSicalc::IndiceTempo() % 10 + 1); }});
    AdicionarBotao({.Nome = L("btnMarcar"),
                    .Caption = L("Marcar Todos os Lançamentos"),
                    .Hint = L("Selecionar"),
                    .Atalho = L("Ctrl+Shift+T"),
                    .Habilitado = false,
                    .OnClick = [this] { MarcarTodos(); }});
    AdicionarBotao(
        {.Nome = L("btnLimpar"), .Caption = L("Limpar Seleção"), .Atalho = L("Ctrl+Shift+L"), .OnClick = [this] {
             LimparSelecao();
         }});
    AdicionarBotao(
        {.Nome = L("btnInverter"), .Caption = L("Inverter Seleção"), .Atalho = L("Ctrl+Shift+I"), .OnClick = [this] {
             InverterSelecao();
         }});
    AdicionarBotao({.Nome = L("btnPDF"),
                    .Caption = L("Gerar arquivos em PDF"),
                    .Hint = L("Emitir Código de Barras dos Débitos Selecionados"),
                    .Atalho = L("Ctrl+I"),
                    .Habilitado = false,
                    .OnClick = [this] { EmitirPDF(); }});
}

void TKalvoDPEmitirDarfCodigoBarras::AntesConfigurar(QObject *form)
{
    TnDMPowerParamTab::AntesConfigurar(form);
    // Emitir reads the value chosen here as a position in the list of NDarf::Impressoras(), so
    // both places have to take the printers from that same function.
    const QString impressoras = NDarf::ValoresImpressoras(NDarf::Impressoras());
    Param(L("pImpressora")).SetCtrlNameValues(impressoras);
    // Without any printer installed the slips can still be made as PDF files.
    if (impressoras.isEmpty())
        EdRequiredField(L("pImpressora"), false);
}

void TKalvoDPEmitirDarfCodigoBarras::HabilitarBotoes(bool sim)
{
    for (const QString &b : kBotoes)
        SetBotaoHabilitado(b, sim);
}

// Reloads the listing from scratch. The dataset and FDarfs are emptied together because rows point
// into FDarfs by number: clearing only one of them would leave rows aimed at the wrong debit.
void TKalvoDPEmitirDarfCodigoBarras::Executar()
{
    TnDMPowerParamTab::Executar();
    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    FDarfs.clear();
    FOrdem = 0;
    // Runs however the load ends, also when a query throws, so the rows loaded up to then can
    // still be marked and emitted.
    const auto fim = qScopeGuard([this, &ds] {
        ds.First();
        HabilitarBotoes(true);
    });
    const QString tipos = Param(L("pTipoImposto")).GetAsString();
    if (tipos.contains(u'0'))
        CarregarTipo(false);
    if (tipos.contains(u'1'))
        CarregarTipo(true);
}

// Appends the debits of one tax type: the origin object is run with the panel's values, then each
// of its lines becomes an entry in FDarfs and a row in the dataset. Nothing is cleared here,
// because a second type may be added to the same listing; FOrdem and the size of FDarfs simply go
// on counting.
void TKalvoDPEmitirDarfCodigoBarras::CarregarTipo(bool pisCofinsCsll)
{
    std::unique_ptr<NDarf::TnOrigemDarf> origem;
    if (pisCofinsCsll)
        origem = std::make_unique<NDarf::TnOrigemDarfPISCOFINSCSLL>(0, npqPowerParam());
    else
        origem = std::make_unique<NDarf::TnOrigemDarfIRRF>(0, npqPowerParam());
    origem->Executar();
    TnClientDataSet &ds = nClientDataSet();
    int sequencia = 0;
    for (const NDarf::TnLinhaDarf &l : origem->Linhas()) {
        // An office's heading is made when its first debit turns up and is recognised by Ordem 0.
        // If the office already got one while the other tax type was loaded, it is reused.
        if (!ds.Locate(kEscrit + u';' + kOrdem, {l.CODIGOESCRIT, 0})) {
            const QVariant nome = nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("NOME"),
                                                                 L("CODIGOPESSOAFIN = ?"), {l.CODIGOESCRIT});
            // ObjDarf gets no value here and stays null, which is how colours, marking and
            // emission know a heading. Office 12 reads "0012 - " and its name after the indent; a
            // name that is not found leaves that part empty.
            ds.AppendRecord(
                QVariantMap{{kEscrit, l.CODIGOESCRIT},
                            {kNomeEscrit, nome.isNull() ? QString() : nome.toString()},
                            // The heading reads across the row: the office's code and name.
                            {kEmpresa, QString(L("    ") + QString::number(l.CODIGOESCRIT).rightJustified(4, u'0') +
                                               L(" - ") + (nome.isNull() ? QString() : nome.toString()))},
                            {kPreencher, L("0")},
                            {kOrdem, 0}});
        }
        const QVariant descr = nDMSQLDataSet::PegarValorCampo(L("IMPOSTO"), L("DESCRIMPOSTO"),
                                                              L("CODIGOIMPOSTO = ? and VARIACAOIMPOSTO = ?"),
                                                              {l.VALOR4, l.VARIACAOIMPOSTO});
        const QVariant dctf = nDMSQLDataSet::PegarValorCampo(L("IMPOSTO"), L("PERIODOAPURACAODCTF"),
                                                             L("CODIGOIMPOSTO = ? and VARIACAOIMPOSTO = ?"),
                                                             {l.VALOR4, l.VARIACAOIMPOSTO});
        NDarf::TnDadosSicalc d;
        d.Sequencia = ++sequencia;
        d.Nome = QString::number(l.CODIGOCLIENTE) + L(" - ") + l.VALOR1NOME;
        d.Telefone = l.VALOR1TELEFONE;
        d.PeriodoApuracao = l.VALOR2;
        d.InscricaoFederal = l.VALOR3;
        d.CodigoReceita = l.VALOR4;
        d.Referencia = l.VALOR5;
        d.Vencimento = l.DATAVENCIMENTO;
        d.Principal = l.VALOR7;
        d.Multa = l.VALOR8;
        d.Juros = l.VALOR9;
        d.DataInicial = l.DATAEMISSAO;
        d.OBS = l.TEXTOCOMPL1;
        d.PeriodoDCTF = Nutil::VarToIntDef(dctf, 0);
        d.DataBase = Nutil::Now();
        // The push comes before the row is appended, so the size of FDarfs is then the entry's
        // 1-based number: the first debit gets ObjDarf 1 and is found again as FDarfs[0]. In the
        // opposite order it would get 0, and Emitir would index before the start.
        FDarfs.push_back(d);
        ds.AppendRecord(
            QVariantMap{{kEscrit, l.CODIGOESCRIT},
                        {kEmpresa, d.Nome},
                        {kApuracao, l.VALOR2},
                        {kVencimento, l.DATAVENCIMENTO},
                        {kImposto, QString(QString::number(l.VALOR4) + u'/' + QString::number(l.VARIACAOIMPOSTO))},
                        {kDescricao, descr.isNull() ? QString() : descr.toString()},
                        {kDebito, l.VALOR7.ToVariant()},
                        {kMulta, l.VALOR8.ToVariant()},
                        {kJuro, l.VALOR9.ToVariant()},
                        {kTotal, d.Total().ToVariant()},
                        {kPreencher, L("0")},
                        {kObj, int(FDarfs.size())},
                        {kOrdem, ++FOrdem}});
    }
}

// ---- Marking ---------------------------------------------------------------------------------------------------

void TKalvoDPEmitirDarfCodigoBarras::MarcarSelecionado(int linha)
{
    TnClientDataSet &ds = nClientDataSet();
    if (linha < 0 || linha >= ds.RecordCount())
        return;
    ds.SetRecNo(linha + 1);
    // The new mark is the opposite of the clicked row's own, and a heading hands this one value
    // down instead of flipping each debit. An unmarked heading over debits marked, unmarked and
    // marked leaves all four rows marked after one click.
    const QString novo = ds.FieldByName(kPreencher)->AsString() == L("1") ? L("0") : L("1");
    ds.Edit();
    ds.FieldByName(kPreencher)->SetAsString(novo);
    ds.Post();
    if (!ds.FieldByName(kObj)->IsNull())
        return;
    // A heading row carries its office's debits along.
    for (ds.Next(); !ds.Eof() && !ds.FieldByName(kObj)->IsNull(); ds.Next()) {
        ds.Edit();
        ds.FieldByName(kPreencher)->SetAsString(novo);
        ds.Post();
    }
    ds.SetRecNo(linha + 1);
}

// Gives every row the same mark, headings included, so the next click on a heading starts from a
// state that agrees with its debits. Preencher is no index field, so posting it does not move a
// row during the walk.
void TKalvoDPEmitirDarfCodigoBarras::Definir(bool valor)
{
    TnClientDataSet &ds = nClientDataSet();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName(kPreencher)->SetAsString(valor ? L("1") : L("0"));
        ds.Post();
    }
    ds.First();
}

void TKalvoDPEmitirDarfCodigoBarras::MarcarTodos()
{
    Definir(true);
}
void TKalvoDPEmitirDarfCodigoBarras::LimparSelecao()
{
    Definir(false);
}
void TKalvoDPEmitirDarfCodigoBarras::InverterSelecao()
{
    TnClientDataSet &ds = nClientDataSet();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // Each row is flipped by its own mark, so debits marked and unmarked become unmarked and
        // marked.
        const bool marcado = ds.FieldByName(kPreencher)->AsString() == L("1");
        ds.Edit();
        ds.FieldByName(kPreencher)->SetAsString(marcado ? L("0") : L("1"));
        ds.Post();
    }
    ds.First();
}

// ---- Emission --------------------------------------------------------------------------------------------------

void TKalvoDPEmitirDarfCodigoBarras::Emitir(bool pdf)
{
    // The slips go to the printer chosen in the panel by name; the user's default printer is left as it is.
    const QStringList impressoras = NDarf::Impressoras();
    // An empty or non-numeric choice becomes -1, and the range test turns that, or a position past
    // the end of the present list, into an empty name. With two printers, 0 and 1 give a name and
    // 2 does not.
    const int indice = Nutil::VarToIntDef(Param(L("pImpressora")).GetAsString(), -1);
    const QString impressora = indice >= 0 && indice < impressoras.size() ? impressoras[indice] : QString();
    NDarf::TnSicalc motor(pdf);
    motor.SetPasta(FPastaPDF);
    GetMsgTreeLista()->Limpar();
    FArquivos.clear();
    TnClientDataSet &ds = nClientDataSet();
    // Declared after motor, so it runs before motor is destroyed and can still take the file list
    // from it, even when the run breaks off with an exception.
    const auto fim = qScopeGuard([this, &ds, &motor] {
        FArquivos = motor.Arquivos();
        ds.First();
        SetProgressoVisivel(false);
    });
    ConfigurarProgressoTotal(0, ds.RecordCount(), L("Preenchendo..."));
    for (ds.First(); !ds.Eof(); ds.Next()) {
        IncProgressoTotal();
        // A heading can be marked but has no debit behind it, so the null test is needed beside
        // the mark: the index into FDarfs exists only on debit rows.
        if (ds.FieldByName(kPreencher)->AsString() != L("1") || ds.FieldByName(kObj)->IsNull())
            continue;
        const NDarf::TnDadosSicalc &d = FDarfs[size_t(ds.FieldByName(kObj)->AsInteger() - 1)];
        // For PDF the break is called after each debit with its Sequencia; for the printer the
        // debits are only added here and go out in the single Emitir call after the loop. An
        // EnException is listed with the debtor's name and the loop goes on with the next debit.
        try {
            motor.AddDebito(d);
            if (pdf)
                motor.AcumulouQuebraCNPJ(QString(), d.Sequencia);
        } catch (const EnException &e) {
            MsgTree(tmErro, d.Nome + L(": ") + e.Message());
        }
    }
    try {
        if (!pdf)
            motor.Emitir(impressora);
    } catch (const EnException &e) {
        MsgTree(tmErro, e.Message());
    }
    MsgTree(tmInformacao, L("Processo Concluído"));
}

KALVO_REGISTER_CLASS(TKalvoDPEmitirDarfCodigoBarras);
