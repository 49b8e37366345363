/*
 * Shows a month as a calendar of weeks, with the open receivable and payable totals in each day's
 * cell, lists the titles behind one of those totals and sends the marked ones to settlement.
 * CarregaCalendario computes the period, reads the sums and fills FCaptions and FItens, from which
 * TextoCelula composes the text of each cell. A cell is known by one index counted row by row from
 * FDataIni, and FListViewComFoco and FItemFoco hold the cell and the item chosen. Entering a cell
 * empties the title grid, choosing an item fills it, and BaixarTitulos takes the rows still
 * marked. A change of month resets the focus before rebuilding the cells and focuses a cell
 * afterwards.
 */
#include "receivables/agenda/FprDPAgendaFinanceira.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLText.h"
#include "framework/finance/AbrirTransacao.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/ParamComum.h"

#include <QDateTime>
#include <QLocale>
#include <QTimer>

namespace
{

// These strings are at once the field names of FCdsCalendario, its labels and the keys that turn a
// grid field back into a column. The order must start on Sunday, as DefinePeriodo does, and there
// must be an entry for each of the FTotColunas columns.
const char *const kDias[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
constexpr int kCorCelula = 14024703, kCorHoje = 6072557, kCorForaDoMes = 11593983, kCorMarcada = 0x00C8F0C8;

// "01 de março de 2026": the month's name as the Brazilian calendar writes it.
QString DataPorExtenso(const QDate &d)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, L("dd 'de' MMMM 'de' yyyy"));
}

// The SQL of a kind of title: receivables (1) or payables (2), with their columns' suffix and header/title codes.
struct TnTabelaTitulos {
    QString tabela, sufixo, cabecalho, titulo;
};
// Any value other than 1 gives the payables, so callers pass 1 or 2.
TnTabelaTitulos Tabela(int tipo)
{
    if (tipo == 1)
        return {L("FPRCONTARECEBER"), L("REC"), L("CODIGORECEBERCAB"), L("CODIGORECEBER")};
    return {L("FPRCONTAPAGAR"), L("PAG"), L("CODIGOPAGARCAB"), L("CODIGOPAGAR")};
}

// The open instalments of the office: a balance left, open or partly settled.
QString DeOndeAbertos(const TnTabelaTitulos &t)
{
    // Shared by the sums of the calendar and the list of a day, so that a cell's total and its
    // titles follow the same filter. Its single parameter, the office, comes first in the text, so
    // callers bind it before their dates. For receivables, SALDO%2 becomes SALDOREC. The inner
    // joins leave out a title whose person or account has no row.
    return L(" from %1 TIT inner join PESSOAFINANCEIRO PES on PES.CODIGOPESSOAFIN = TIT.CODIGOPESSOAFIN inner join "
             "FPRCONTA CTA on CTA.CODIGOCONTA = TIT.CODIGOCONTA where TIT.CODIGOESCRIT = ? and TIT.SALDO%2 > 0 and "
             "TIT.SITUACAO%2 in (1, 2)")
        .arg(t.tabela, t.sufixo);
}

} // namespace

void TnFprDPAgendaFinanceira::GerarPrincAction(TnActionList &list, int host)
{
    // Where nRamoAtende refuses the host, the list is left as it was and the screen gets no
    // action.
    if (!nRamoAtende({51}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TnFprDPAgendaFinanceira"), L("02 Movimentos"), L("Agenda Financeira"), 55);
    a->SetShortCut(L("Shift+Ctrl+F"));
    a->SetImageIndex(91);
}

TnFprDPAgendaFinanceira::TnFprDPAgendaFinanceira() = default;

void TnFprDPAgendaFinanceira::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Agenda Financeira"));
    p.Add({.Alias = L("pCodigoEscrit"), .ParType = npqptHidden, .Position = 0, .Dicionario = L("CodigoEscrit")});

    // One text field for each weekday; a record of this data set is a week of the calendar.
    for (const char *dia : kDias)
        FCdsCalendario.AddField<TnStringField>(L(dia), 200)->SetDisplayLabel(L(dia));
    FCdsCalendario.CreateDataSet();

    // A null label hides the field: it stays in the data set for the code to read but is not shown
    // to the user.
    const auto inteiro = [this](const char *nome, const char *rotulo) {
        TnField *f = FCdsBaixar.AddField<TnIntegerField>(L(nome));
        if (rotulo)
            f->SetDisplayLabel(L(rotulo));
        else
            f->SetVisible(false);
    };
    // The order of these fields is the order of the values CarregaTitulosDoDia appends; a field
    // added or moved here must be added or moved there too.
    FCdsBaixar.AddField<TnSmallIntField>(L("Baixar"))->SetDisplayLabel(L("Baixar"));
    inteiro("CodigoCabecalho", "Código");
    // Hidden, yet needed: BaixarTitulos reads it to identify each title.
    inteiro("CodigoTitulo", nullptr);
    inteiro("CodigoParcela", "Parcela");
    inteiro("CodigoPessoaFin", "Cliente / Fornecedor");
    FCdsBaixar.AddField<TnStringField>(L("NomePessoa"), 100)->SetDisplayLabel(L("Nome / Razão Social"));
    inteiro("Conta", "Conta");
    FCdsBaixar.AddField<TnStringField>(L("Descricao"), 100)->SetDisplayLabel(L("Descrição"));
    TnField *valor = FCdsBaixar.AddField<TnFMTBCDField>(L("Valor"), 2, 18);
    valor->SetDisplayLabel(L("Valor"));
    valor->SetDisplayFormat(L("#,##0.00"));
    FCdsBaixar.CreateDataSet();

    const auto campoDia = [](int coluna) { return L(kDias[coluna]); };
    AdicionarGrade({.Nome = L("nPanelAgenda"),
                    .DataSet = &FCdsCalendario,
                    .OnEscolher = [this](int) { EscolherItemSeguinte(); },
                    .OnTecla =
                        [this](int, int tecla, int mods) {
                            // Only the Ctrl combinations are taken here; for other keys the
                            // handler returns false, as not handled.
                            if (!(mods & Qt::ControlModifier))
                                return false;
                            switch (tecla) {
                            case Qt::Key_Left:
                                MoverFoco(-1, 0);
                                return true;
                            case Qt::Key_Right:
                                MoverFoco(1, 0);
                                return true;
                            case Qt::Key_Up:
                                MoverFoco(0, -1);
                                return true;
                            case Qt::Key_Down:
                                MoverFoco(0, 1);
                                return true;
                            default:
                                return false;
                            }
                        },
                    .Rodape = [this] { return FInfoMes; },
                    .OnCelulaAtual =
                        [this](int linha, const QString &campo) {
                            // Turns row and field name back into the cell index. A negative row,
                            // meaning no current cell, skips the loop. When the grid reports the
                            // cell Focar has just entered, EntrarCelula finds the same index and
                            // does nothing.
                            for (int c = 0; linha >= 0 && c < FTotColunas; ++c)
                                if (campo.compare(L(kDias[c]), Qt::CaseInsensitive) == 0)
                                    EntrarCelula(linha * FTotColunas + c);
                        },
                    .CorCelula =
                        [this](int linha, const QString &campo) {
                            for (int c = 0; c < FTotColunas; ++c)
                                if (campo.compare(L(kDias[c]), Qt::CaseInsensitive) == 0) {
                                    // The date comes from the position alone, so the colours stay
                                    // right for whichever month FDataIni currently opens. Today is
                                    // tested first and keeps its colour even when it falls outside
                                    // the month shown.
                                    const QDate d = FDataIni.addDays(linha * FTotColunas + c);
                                    if (linha * FTotColunas + c == FIdxListViewHoje)
                                        return kCorHoje;
                                    if (d < FDataMesAtual || d > FDataMesAtual.addMonths(1).addDays(-1))
                                        return kCorForaDoMes;
                                    return kCorCelula;
                                }
                            return 0;
                        },
                    .CelulaAposLeitura = [this, campoDia]() -> std::pair<int, QString> {
                        // Hands the cell proposed by Focar to the grid once and clears it, so that
                        // a later read does not pull the user back to it. With seven columns,
                        // index 16 gives row 2 and field "Ter"; row -1 means there is no proposal.
                        const int i = FCelulaProposta;
                        FCelulaProposta = -1;
                        if (i < 0)
                            return {-1, QString()};
                        return {i / FTotColunas, campoDia(i % FTotColunas)};
                    },
                    .LinhasPeloConteudo = true});
    AdicionarGrade({.Nome = L("nDBGridEhBaixar"),
                    .DataSet = &FCdsBaixar,
                    .OnEscolher = [this](int linha) { AlternarBaixar(linha); },
                    .CorLinha =
                        [this](int linha) {
                            return FCdsBaixar.ValueAt(linha, FCdsBaixar.FieldIndex(L("Baixar"))).toInt() > 0
                                       ? kCorMarcada
                                       : 0;
                        },
                    .Rodape = [this]() -> QString {
                        Decimal total;
                        const int c = FCdsBaixar.FieldIndex(L("Valor"));
                        // The total covers every row of the grid, marked or not.
                        for (int r = 0; r < FCdsBaixar.RecordCount(); ++r)
                            total += nValor::AsDecimal(FCdsBaixar.ValueAt(r, c), L("Valor"));
                        return FInfoVencimento +
                               (FCdsBaixar.RecordCount() > 0 ? L("     Total: ") + nFormatarNumero(total) : QString());
                    }});
    AdicionarBotao({.Nome = L("btnAnterior"),
                    .Caption = L("< &Anterior"),
                    .Hint = L("Mês anterior (Ctrl+PgUp)"),
                    .Atalho = L("Ctrl+PgUp"),
                    .OnClick = [this] { MesAnterior(); }});
    // Between the two moves, the month's caption only: it does nothing.
    AdicionarBotao({.Nome = L("btnAtual"), .Caption = L("Mês")});
    AdicionarBotao({.Nome = L("btnProximo"),
                    .Caption = L("&Próximo >"),
                    .Hint = L("Próximo mês (Ctrl+PgDown)"),
                    .Atalho = L("Ctrl+PgDown"),
                    .OnClick = [this] { MesProximo(); }});
    AdicionarBotao({.Nome = L("btnAtualizar"),
                    .Caption = L("Atualizar"),
                    .Hint = L("Atualizar (F5)"),
                    .Atalho = L("F5"),
                    .OnClick = [this] { Atualizar(); }});
    AdicionarBotao({.Nome = L("btnSelecionarTodos"),
                    .Caption = L("&Selecionar Todos"),
                    .Hint = L("Selecionar Todos"),
                    .OnClick = [this] { MarcarTodos(true); }});
    AdicionarBotao({.Nome = L("btnDesmarcarTodos"),
                    .Caption = L("&Desmarcar Todos"),
                    .Hint = L("Desmarcar Todos"),
                    .OnClick = [this] { MarcarTodos(false); }});
    AdicionarBotao({.Nome = L("btnBaixarTitulos"),
                    .Caption = L("Baixar Títulos"),
                    .Hint = L("Baixar Títulos (F4)"),
                    .Atalho = L("F4"),
                    .OnClick = [this] { BaixarTitulos(); }});
}

void TnFprDPAgendaFinanceira::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // Its work is in the window's grids and buttons: there is nothing to execute.
    SetAcoesPadraoVisiveis(false);
    // The office must be set before CarregaCalendario, whose queries read it through CodigoEscrit.
    nParamComum::ProporEscritorioDaSelecao(npqPowerParam());
    const QDate hoje = QDate::currentDate();
    FDataMesAtual = QDate(hoje.year(), hoje.month(), 1);
    FDataSelecionada = hoje;
    CarregaCalendario();
    // Today's cell first: the month is shown from today.
    Focar(FIdxListViewHoje >= 0 ? FIdxListViewHoje : 0);
    // Without a window there is no clock to keep, so no timer is made; the second test keeps a
    // repeated configuration from starting another one. At 30 seconds, the hh:mm shown in today's
    // cell lags by about half a minute at most.
    if (form && !FTimer) {
        FTimer = new QTimer(this);
        FTimer->setInterval(30 * 1000);
        connect(FTimer, &QTimer::timeout, this, &TnFprDPAgendaFinanceira::AtualizarHora);
        FTimer->start();
    }
}

void TnFprDPAgendaFinanceira::Executar()
{
    TnDMPowerParam::Executar();
}

QList<QPair<QString, double>> TnFprDPAgendaFinanceira::ProporcoesColunas(const QString &grade) const
{
    if (grade != L("nDBGridEhBaixar"))
        return {};
    // Shares of the visible columns, adding up to 0.998. CodigoTitulo is absent because it is
    // hidden.
    return {{L("Baixar"), 0.027},        {L("CodigoCabecalho"), 0.069},
            {L("CodigoParcela"), 0.061}, {L("CodigoPessoaFin"), 0.069},
            {L("NomePessoa"), 0.345},    {L("Conta"), 0.054},
            {L("Descricao"), 0.308},     {L("Valor"), 0.065}};
}

bool TnFprDPAgendaFinanceira::FormActivate()
{
    // Activating the window reads the balances again and empties the title grid, so marks made
    // there do not survive it.
    Atualizar();
    return true;
}

int TnFprDPAgendaFinanceira::CodigoEscrit()
{
    bool ok = false;
    const int e = Param(L("pCodigoEscrit")).GetAsString().trimmed().toInt(&ok);
    // An empty or non-numeric parameter becomes office 0, and the queries then run with that code.
    return ok ? e : 0;
}

// Gives the first cell, the number of week rows and the day after the last cell. March 2026 starts
// on a Sunday, so dataIni is 1 March; 30 days to the 31st plus 2 make 32, which rounds up to 5
// rows, and dataFin is 5 April, while the last cell is 4 April.
void TnFprDPAgendaFinanceira::DefinePeriodo(const QDate &mes, QDate &dataIni, QDate &dataFin, int &linhas)
{
    dataIni = QDate(mes.year(), mes.month(), 1);
    // Qt numbers Monday 1 to Sunday 7, so the number of the day is also the distance back to the
    // previous Sunday. Sunday itself must be excluded, or the calendar would open with a whole
    // extra week. January 2026 starts on a Thursday, 4, and goes back to 28 December.
    if (dataIni.dayOfWeek() != Qt::Sunday)
        dataIni = dataIni.addDays(-dataIni.dayOfWeek());
    const QDate ultimo = QDate(mes.year(), mes.month(), 1).addMonths(1).addDays(-1);
    // The whole days up to the end of the last day, and two more: a month ending on a Saturday gets a row of the
    // next month's first week.
    const qint64 dias = dataIni.daysTo(ultimo) + 2;
    // Integer division rounded up. January 2026 ends on a Saturday: 34 days from 28 December plus
    // 2 make 36, hence 6 rows, where the 35 days alone would fill 5.
    linhas = int((dias + FTotColunas - 1) / FTotColunas);
    dataFin = dataIni.addDays(qint64(FTotColunas) * linhas);
}

QVariantList TnFprDPAgendaFinanceira::Periodo(const QDate &mes) const
{
    QDate ini, fin;
    int linhas = 0;
    DefinePeriodo(mes, ini, fin, linhas);
    return {ini, fin, linhas};
}

// Adds to the maps without clearing them, so the caller passes them empty. FDataIni and FDataFin
// must already hold the period. A day without open titles gets no key, which is how
// CarregaCalendario knows to show no item.
void TnFprDPAgendaFinanceira::CarregaResumo(QMap<QDate, Decimal> &receber, QMap<QDate, Decimal> &pagar)
{
    for (const int tipo : {1, 2}) {
        const TnTabelaTitulos t = Tabela(tipo);
        // The three parameters follow the question marks in the text: the office from
        // DeOndeAbertos, then the two ends of the period.
        auto ds = Nutildb::AbrirSQL(QString(L("select TIT.DATAVENCIMENTO%1 as DataVencimento, ") +
                                            nSQLValor(L("sum(TIT.SALDO%1)")) + L(" as Valor"))
                                            .arg(t.sufixo) +
                                        DeOndeAbertos(t) +
                                        L(" and TIT.DATAVENCIMENTO%1 between ? and ? group by TIT.DATAVENCIMENTO%1 "
                                          "order by 1")
                                            .arg(t.sufixo),
                                    {CodigoEscrit(), FDataIni, FDataFin});
        QMap<QDate, Decimal> &somas = tipo == 1 ? receber : pagar;
        for (ds->First(); !ds->Eof(); ds->Next())
            somas[ds->Fields(0)->AsDate()] += ds->Fields(1)->AsDecimal();
    }
}

void TnFprDPAgendaFinanceira::CarregaCalendario()
{
    // Everything below depends on this period: the size of the vectors, the range of the queries
    // and the date of each cell.
    DefinePeriodo(FDataMesAtual, FDataIni, FDataFin, FTotLinhas);
    FNumListView = FTotColunas * FTotLinhas;
    // Stays -1 when the period does not contain today; the colours and the clock rely on that.
    FIdxListViewHoje = -1;
    FInfoMes = DataPorExtenso(FDataIni) + L(" - ") + DataPorExtenso(FDataFin);
    QMap<QDate, Decimal> receber, pagar;
    CarregaResumo(receber, pagar);
    FCaptions = QVector<QString>(FNumListView);
    FItens = QVector<QStringList>(FNumListView);
    const QDate hoje = QDate::currentDate();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (int i = 0; i < FNumListView; ++i) {
        const QDate d = FDataIni.addDays(i);
        // Today's caption wins over the one with the month, even in the first cell or on the first
        // of a month. The other cells that open the grid or a month name it, so the days of
        // neighbouring months can be told apart.
        if (d == hoje) {
            FCaptions[i] = L("Hoje ") + QTime::currentTime().toString(L("hh:mm"));
            FIdxListViewHoje = i;
        } else if (i == 0 || d.day() == 1) {
            FCaptions[i] = br.toString(d, L("MMM dd ',' yyyy"));
        } else {
            FCaptions[i] = d.toString(L("dd"));
        }
        // Receivables go in before payables, but a day with payables only has them at item 0. The
        // position therefore does not tell the kind, and SelecionarItem takes it from the text.
        if (receber.contains(d))
            FItens[i] << L("A ") + TFprListDescricao::DescricaoFinalidadeAcerto(1) + L(" ") +
                             nFormatarNumero(receber.value(d));
        if (pagar.contains(d))
            FItens[i] << L("A ") + TFprListDescricao::DescricaoFinalidadeAcerto(2) + L(" ") +
                             nFormatarNumero(pagar.value(d));
    }
    // Must come before MontarCelulas: TextoCelula reads it, and an old choice would draw the arrow
    // in a cell of the new period.
    FItemFoco = -1;
    MontarCelulas();
}

// The caption takes the first line and each item one more. The arrow marks the chosen item of the
// focused cell only, so a change of either index needs the cell redrawn.
QString TnFprDPAgendaFinanceira::TextoCelula(int indice) const
{
    QStringList linhas{FCaptions.value(indice)};
    const QStringList itens = FItens.value(indice);
    for (int k = 0; k < itens.size(); ++k)
        linhas << ((indice == FListViewComFoco && k == FItemFoco) ? L("► ") : QString()) + itens.at(k);
    return linhas.join(u'\n');
}

void TnFprDPAgendaFinanceira::MontarCelulas()
{
    FCdsCalendario.EmptyDataSet();
    for (int r = 0; r < FTotLinhas; ++r) {
        QVariantList semana;
        for (int c = 0; c < FTotColunas; ++c)
            semana << TextoCelula(r * FTotColunas + c);
        FCdsCalendario.AppendRecord(semana);
    }
    FCdsCalendario.First();
    NotificarGrades();
}

// Rewrites one cell without rebuilding the calendar. Index 16, with seven columns, is record 3, as
// records count from 1, and field "Ter". It moves the current record and does not notify the
// grids.
void TnFprDPAgendaFinanceira::RedesenharCelula(int indice)
{
    FCdsCalendario.SetRecNo(indice / FTotColunas + 1);
    FCdsCalendario.Edit();
    FCdsCalendario.FieldByName(L(kDias[indice % FTotColunas]))->SetValue(TextoCelula(indice));
    FCdsCalendario.Post();
}

void TnFprDPAgendaFinanceira::AtualizarHora()
{
    // Stopped during the redraw and started again after it, so the 30 seconds count from the end
    // of the work.
    if (FTimer)
        FTimer->stop();
    if (FIdxListViewHoje >= 0 && FIdxListViewHoje < FNumListView) {
        FCaptions[FIdxListViewHoje] = L("Hoje ") + QTime::currentTime().toString(L("hh:mm"));
        RedesenharCelula(FIdxListViewHoje);
        NotificarGrades();
    }
    if (FTimer)
        FTimer->start();
}

// Clears the caption along with the rows, so a caller that wants a new one sets it afterwards, as
// EntrarCelula does.
void TnFprDPAgendaFinanceira::EsvaziarGrade()
{
    const bool tinha = FCdsBaixar.RecordCount() > 0;
    FCdsBaixar.EmptyDataSet();
    FInfoVencimento.clear();
    if (tinha)
        NotificarGrades();
}

void TnFprDPAgendaFinanceira::Focar(int indice)
{
    // With no cells the upper bound below would be -1, under the lower one.
    if (FNumListView == 0)
        return;
    indice = qBound(0, indice, FNumListView - 1);
    EntrarCelula(indice);
    // EntrarCelula changes only the state here; this proposal is what makes the grid move its own
    // cursor, through CelulaAposLeitura.
    FCelulaProposta = indice;
}

void TnFprDPAgendaFinanceira::EntrarCelula(int indice)
{
    // Entering the cell already in focus must change nothing, or a repeated report from the grid
    // would empty the titles just listed. For the same reason, code that rebuilds the calendar
    // sets FListViewComFoco to -1 first.
    if (indice < 0 || indice >= FNumListView || indice == FListViewComFoco)
        return;
    const int anterior = FListViewComFoco;
    const bool tinhaItem = FItemFoco >= 0;
    // Leaving a cell takes its item choice away.
    FItemFoco = -1;
    FListViewComFoco = indice;
    FDataSelecionada = FDataIni.addDays(indice);
    EsvaziarGrade();
    FInfoVencimento = L("  Vencimento em ") + FDataSelecionada.toString(L("dd/MM/yyyy"));
    // Only a cell that had a chosen item shows an arrow to erase. FItemFoco is already -1 here, so
    // the text comes out without it.
    if (tinhaItem && anterior >= 0 && anterior < FNumListView) {
        RedesenharCelula(anterior);
    }
}

void TnFprDPAgendaFinanceira::EscolherItemSeguinte()
{
    const int n = FItens.value(FListViewComFoco).size();
    if (n == 0)
        return;
    // Goes round the items of the cell: with two, the choices run 0, 1, 0. With a single item,
    // choosing again reloads its titles.
    SelecionarItem(FItemFoco < 0 ? 0 : (FItemFoco + 1) % n);
}

void TnFprDPAgendaFinanceira::SelecionarItem(int item)
{
    const QStringList itens = FItens.value(FListViewComFoco);
    if (item < 0 || item >= itens.size())
        return;
    FItemFoco = item;
    FDataSelecionada = FDataIni.addDays(FListViewComFoco);
    const QString receber = TFprListDescricao::DescricaoFinalidadeAcerto(1).toUpper();
    // The kind is recognised by the receivables word inside the item's text, which
    // CarregaCalendario wrote with the same DescricaoFinalidadeAcerto. Changing the wording there
    // affects this test.
    FTipoOPeracao = itens.at(item).toUpper().contains(receber) ? 1 : 2;
    FInfoVencimento = L("  Títulos a ") + TFprListDescricao::DescricaoFinalidadeAcerto(FTipoOPeracao) +
                      L(" com Vencimento em ") + FDataSelecionada.toString(L("dd/MM/yyyy"));
    RedesenharCelula(FListViewComFoco);
    // Comes last, since it reads the type and the date set above and its notification also shows
    // the redrawn cell and the new caption.
    CarregaTitulosDoDia();
}

void TnFprDPAgendaFinanceira::CarregaTitulosDoDia()
{
    // Emptied directly and not through EsvaziarGrade, which would erase the caption SelecionarItem
    // has just set.
    FCdsBaixar.EmptyDataSet();
    const TnTabelaTitulos t = Tabela(FTipoOPeracao);
    // Columns are read below by position, so their order matters, and "order by 2, 4" sorts by
    // header code and then by instalment.
    auto ds =
        Nutildb::AbrirSQL(L("select 1 as BAIXAR, TIT.%1 as CODIGOCABECALHO, TIT.%2 as CODIGOTITULO, TIT.PARCELA%3 "
                            "as CODIGOPARCELA, TIT.CODIGOPESSOAFIN, PES.NOME as NOMEPESSOA, TIT.CODIGOCONTA as "
                            "CONTA, CTA.DESCRCONTA as DESCRICAO, TIT.SALDO%3 as VALOR")
                                  .arg(t.cabecalho, t.titulo, t.sufixo) +
                              DeOndeAbertos(t) + L(" and TIT.DATAVENCIMENTO%1 = ? order by 2, 4").arg(t.sufixo),
                          {CodigoEscrit(), FDataSelecionada});
    for (ds->First(); !ds->Eof(); ds->Next())
        FCdsBaixar.AppendRecord(
            QVariantList{1, ds->Fields(1)->AsInteger(), ds->Fields(2)->AsInteger(), ds->Fields(3)->AsInteger(),
                         ds->Fields(4)->AsInteger(), ds->Fields(5)->AsString(), ds->Fields(6)->AsInteger(),
                         ds->Fields(7)->AsString(), QVariant::fromValue(ds->Fields(8)->AsDecimal())});
    FCdsBaixar.First();
    NotificarGrades();
}

void TnFprDPAgendaFinanceira::MesAnterior()
{
    // FDataMesAtual is the first of its month, so adding or subtracting months never has to
    // shorten the day.
    FDataMesAtual = FDataMesAtual.addMonths(-1);
    EsvaziarGrade();
    // The index belongs to the old period. Left as it was, it could equal the one focused below,
    // and EntrarCelula would return without updating the date and the caption.
    FListViewComFoco = -1;
    CarregaCalendario();
    // Going back lands on the last cell, which is a day of the following month, because
    // DefinePeriodo leaves room for at least one.
    Focar(FNumListView - 1);
}

void TnFprDPAgendaFinanceira::MesProximo()
{
    FDataMesAtual = FDataMesAtual.addMonths(1);
    EsvaziarGrade();
    FListViewComFoco = -1;
    CarregaCalendario();
    Focar(0);
}

void TnFprDPAgendaFinanceira::Atualizar()
{
    const QDate dia = FDataSelecionada.isValid() ? FDataSelecionada : QDate::currentDate();
    // The month follows the chosen day and not the one on screen: with 3 April chosen in the grid
    // of March, the reload shows April. The day therefore has a cell in the new period.
    FDataMesAtual = QDate(dia.year(), dia.month(), 1);
    EsvaziarGrade();
    FListViewComFoco = -1;
    CarregaCalendario();
    // The day chosen stays chosen, in whichever row of the new grid it falls.
    Focar(int(FDataIni.daysTo(dia)));
}

void TnFprDPAgendaFinanceira::MoverFoco(int deltaColunas, int deltaLinhas)
{
    if (FListViewComFoco < 0)
        return;
    // A column is worth 1 and a row FTotColunas, so a step past Saturday reaches the next Sunday.
    // With seven columns, going up from cell 3 gives -4 and opens the previous month at its last
    // cell, whatever the weekday.
    const int destino = FListViewComFoco + deltaColunas + deltaLinhas * FTotColunas;
    if (destino < 0) {
        MesAnterior();
    } else if (destino >= FNumListView) {
        MesProximo();
    } else {
        Focar(destino);
        NotificarGrades();
    }
}

void TnFprDPAgendaFinanceira::AlternarBaixar(int linha)
{
    if (linha < 0 || linha >= FCdsBaixar.RecordCount())
        return;
    // Grid rows count from 0 and records from 1.
    FCdsBaixar.SetRecNo(linha + 1);
    TnField *f = FCdsBaixar.FieldByName(L("Baixar"));
    FCdsBaixar.Edit();
    f->SetValue(f->AsInteger() > 0 ? 0 : 1);
    FCdsBaixar.Post();
    NotificarGrades();
}

void TnFprDPAgendaFinanceira::MarcarTodos(bool marcar)
{
    // The loop moves the current record, so the user's position is kept and restored; the test
    // skips this when there was no current record.
    const int atual = FCdsBaixar.RecNo();
    for (int r = 1; r <= FCdsBaixar.RecordCount(); ++r) {
        FCdsBaixar.SetRecNo(r);
        FCdsBaixar.Edit();
        FCdsBaixar.FieldByName(L("Baixar"))->SetValue(marcar ? 1 : 0);
        FCdsBaixar.Post();
    }
    if (atual > 0)
        FCdsBaixar.SetRecNo(atual);
    NotificarGrades();
}

void TnFprDPAgendaFinanceira::BaixarTitulos()
{
    // Cleared first, so that leaving for lack of titles does not keep the list of an earlier
    // settlement.
    FTitulosBaixa.clear();
    if (FCdsBaixar.RecordCount() == 0) {
        Ndialogs::nMessageDlg(L("Não existem títulos a seram baixados."), mtInformation, {L("Ok")});
        return;
    }
    const QString escrit = Param(L("pCodigoEscrit")).GetAsString().trimmed();
    QStringList itens;
    const int cBaixar = FCdsBaixar.FieldIndex(L("Baixar")), cCab = FCdsBaixar.FieldIndex(L("CodigoCabecalho")),
              cTit = FCdsBaixar.FieldIndex(L("CodigoTitulo"));
    // Each marked title becomes office, header and title, each closed by a bar, and the entries
    // are joined by commas. Office 1 with header 10, title 25 and header 11, title 26 gives
    // "1|10|25|,1|11|26|".
    for (int r = 0; r < FCdsBaixar.RecordCount(); ++r)
        if (FCdsBaixar.ValueAt(r, cBaixar).toInt() > 0)
            itens << escrit + L("|") + FCdsBaixar.ValueAt(r, cCab).toString() + L("|") +
                         FCdsBaixar.ValueAt(r, cTit).toString() + L("|");
    FTitulosBaixa = itens.join(u',');
    if (itens.isEmpty()) {
        Ndialogs::nMessageDlg(L("Não existem títulos selecionados a seram baixados."), mtInformation, {L("Ok")});
        return;
    }
    // The due date of the listed titles is the first proposal for the settlement date.
    QString texto = FDataSelecionada.toString(L("dd/MM/yyyy"));
    // Asks until the date is valid or the user cancels; cancelling leaves before any transaction
    // is opened. The typed text is kept for the next round, so it can be corrected. "31/02/2026"
    // fits the format but is no real day and is asked again.
    for (;;) {
        QList<TnCampoDialogo> campos{
            {.Label = L("Informe a data para a baixa dos títulos selecionados"), .Valor = texto}};
        if (!Ndialogs::nInputQueryCampos(L("Informe uma data"), campos))
            return;
        texto = campos.first().Valor.trimmed();
        const QDate d = QDate::fromString(texto, L("dd/MM/yyyy"));
        if (d.isValid()) {
            FDataBaixa = d;
            break;
        }
        Ndialogs::nMessageDlg(L("A data informada é inválida."), mtInformation, {L("Ok")});
    }
    nFprNovaTransacaoTitulos(CodigoEscrit(), FTipoOPeracao, FDataBaixa, FTitulosBaixa);
    // Reads the balances again and empties the title grid; the chosen day keeps its focus.
    Atualizar();
}

KALVO_REGISTER_CLASS(TnFprDPAgendaFinanceira);
