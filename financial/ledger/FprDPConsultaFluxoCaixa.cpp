/*
 * Builds the expected cash flow of an office: a line for each current account, a line with the
 * overall opening balance and one line per day with its movements and running balances, with and
 * without the credit limits. ValidarDado turns the parameters into members, and Executar loads
 * accounts and items from them, filling the upper grid and the list FDetalhes in the same pass.
 * MostrarDetalhe then refills the lower grid from FDetalhes as the current row changes, with no
 * new query. Account and opening lines are recognised by the words in their description, so
 * Executar, Destaque and MostrarDetalhe depend on the same texts.
 */
#include "financial/ledger/FprDPConsultaFluxoCaixa.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/FilterInterval.h"
#include "framework/finance/FluxoCaixa.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/ParamComum.h"

#include "framework/reports/RelatorioTabela.h"

#include <QHash>

namespace
{
// The order matters: Executar pairs these names by position with an array of receivable, received,
// payable and paid amounts.
const char *const kValores[] = {"ValorReceber", "ValorRecebido", "ValorPagar", "ValorPago"};

bool Destaque(const QString &descricao)
{
    // The texts are those Executar writes into the account and opening lines; day lines have no
    // description and so are not highlighted.
    return descricao.contains(L("C/C")) || descricao.contains(L("Saldo Anterior"));
}

void Valor(TnClientDataSet &ds, const char *campo, const char *rotulo)
{
    // Both grids get their money columns through here, so scale and display format stay alike
    // between a line and its detail.
    TnField *f = ds.AddField<TnFMTBCDField>(L(campo), 2, 18);
    f->SetDisplayLabel(L(rotulo));
    f->SetDisplayFormat(L("#,##0.00"));
}
} // namespace

void TnFprDPConsultaFluxoCaixa::GerarPrincAction(TnActionList &list, int host)
{
    // The entry is the same for both hosts apart from its position, and host 51 also gets a
    // separator. Other hosts get no entry.
    if (host == 51) {
        TnAction *a = nNovaActionClasse(list, L("TnFprDPConsultaFluxoCaixa"), L("04 Consultas"),
                                        L("Fluxo de Caixa Previsto"), 20);
        a->SetSeparador(true);
    } else if (host == 7) {
        nNovaActionClasse(list, L("TnFprDPConsultaFluxoCaixa"), L("04 Consultas"), L("Fluxo de Caixa Previsto"), 155);
    }
}

QString TnFprDPConsultaFluxoCaixa::PegarVerificaSelecao()
{
    return PegarProduto() == 2 ? L("CodigoEscrit") : QString();
}

void TnFprDPConsultaFluxoCaixa::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    // The balances are the flow's last columns: the window opens wide enough to show them.
    setProperty("LarguraPelasGrades", true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Consulta de Fluxo de Caixa Previsto"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Position = 0, .Dicionario = L("CodigoEscrit")});
    nParamComum::AdicionarPeriodo(p, 1, 2);
    p.Add({.Alias = L("pOrigemLctoCaixaCh"),
           .Caption = L("Origem Lançamento"),
           .Position = 3,
           .Requerid = true,
           .Consult = L("TnFprDCOrigemLctoCaixa"),
           .ConsultFields = L("ORIGEMLCTOCAIXA"),
           .ConsultMultSelect = true,
           .Hint = L("Origens dos lançamentos de caixa que entram no fluxo")});
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Conta Corrente"),
           .CtrlType = ntcLink,
           .Position = 4,
           .Dicionario = L("CODIGOCONTA"),
           .Consult = L("nFprDCFPRCONTA"),
           .ConsultFields = L("CODIGOCONTA"),
           .ConsultMultSelect = true});

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnDateField>(L("Vencimento"))->SetDisplayLabel(L("Data"));
    ds.AddField<TnStringField>(L("Descricao"), 200)->SetDisplayLabel(L("Descrição"));
    Valor(ds, "ValorReceber", "Valor Receber R$");
    Valor(ds, "ValorRecebido", "Valor Recebido R$");
    Valor(ds, "ValorPagar", "Valor Pagar R$");
    Valor(ds, "ValorPago", "Valor Pago R$");
    Valor(ds, "SaldoSemLimite", "Saldo Sem Limite R$");
    Valor(ds, "SaldoComLimite", "Saldo Com Limite R$");
    ds.CreateDataSet();

    // The date is kept in the detail but hidden, as the rows shown for a day all share the date of
    // the line above. MostrarDetalhe appends by position, so the columns must keep this order.
    FDet.AddField<TnDateField>(L("Vencimento"))->SetVisible(false);
    FDet.AddField<TnStringField>(L("Descricao"), 100)->SetDisplayLabel(L("Descrição"));
    Valor(FDet, "ValorReceber", "Valor Receber R$");
    Valor(FDet, "ValorRecebido", "Valor Recebido R$");
    Valor(FDet, "ValorPagar", "Valor Pagar R$");
    Valor(FDet, "ValorPago", "Valor Pago R$");
    Valor(FDet, "Limite", "Limite R$");
    Valor(FDet, "SaldoSemLimite", "Saldo Sem Limite R$");
    Valor(FDet, "SaldoComLimite", "Saldo Com Limite R$");
    FDet.CreateDataSet();

    AdicionarGrade({.Nome = L("grdFluxo"),
                    .Caption = L("Fluxo"),
                    .DataSet = &ds,
                    .Pagina = L("Fluxo"),
                    .Colunas = {L("Descricao"), L("Vencimento"), L("ValorReceber"), L("ValorRecebido"), L("ValorPagar"),
                                L("ValorPago"), L("SaldoSemLimite"), L("SaldoComLimite")},
                    .CorLinha =
                        [this](int linha) {
                            // The colour follows the description and not the row number, since the
                            // number of account lines varies with the accounts loaded.
                            const TnClientDataSet &d = nClientDataSet();
                            return Destaque(d.ValueAt(linha, d.FieldIndex(L("Descricao"))).toString()) ? 0xC0DCC0 : 0;
                        },
                    .OnLinhaAtual = [this](int linha) { MostrarDetalhe(linha); },
                    .Rodape =
                        [this] {
                            // Only the four movement columns are totalled; the balances are
                            // running figures, and adding them up would mean nothing. Account and
                            // opening lines have no movement values and are skipped by the null
                            // test.
                            const TnClientDataSet &d = nClientDataSet();
                            QStringList partes;
                            for (const char *c : kValores) {
                                Decimal soma;
                                const int i = d.FieldIndex(L(c));
                                for (int r = 0; r < d.RecordCount(); ++r)
                                    if (!nValor::IsNull(d.ValueAt(r, i)))
                                        soma += nValor::AsDecimal(d.ValueAt(r, i), L(c));
                                partes << d.Fields(i)->DisplayLabel() + L(": ") + nFormatarNumero(soma);
                            }
                            // With no rows the footer is empty instead of a series of zeros.
                            return d.RecordCount() == 0 ? QString() : L("Totais - ") + partes.join(L("   "));
                        }});
    AdicionarGrade({.Nome = L("grdDetalhe"), .Caption = L("Detalhe"), .DataSet = &FDet, .Pagina = L("Fluxo")});
    AdicionarBotao({.Nome = L("RelatorioFluxoCaixa"),
                    .Caption = L("Imprimir Dados da Consulta"),
                    .Hint = L("Imprimir Dados da Consulta"),
                    .Atalho = L("F6"),
                    .OnClick = [this] { ImprimirRelatorio(); }});
}

void TnFprDPConsultaFluxoCaixa::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    EdVisibleField(L("pCodigoEscrit"), PegarProduto() == 0);
    // The flow is an office's: without one typed it is the selection's (the field is hidden outside edition 0).
    nParamComum::ProporEscritorioDaSelecao(npqPowerParam());
}

void TnFprDPConsultaFluxoCaixa::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    // Text that is not a whole number, an empty one included, gives office 0.
    bool ok = false;
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsString().trimmed().toInt(&ok);
    if (!ok)
        FCodigoEscrit = 0;
    // An empty date becomes an invalid QDate, so that a missing date can be told from a typed one
    // below.
    const auto data = [this](const char *alias) {
        return Param(L(alias)).GetAsString().trimmed().isEmpty() ? QDate() : Param(L(alias)).GetAsDate();
    };
    FDataInicial = data("pDataInicial");
    FDataFinal = data("pDataFinal");
    FCodigoConta = Param(L("pCodigoConta")).GetAsString().trimmed();
    FOrigemLcto = Param(L("pOrigemLctoCaixaCh")).GetAsString().trimmed();
    // The result is thrown away: the call is made so that a malformed list stops here and not
    // halfway through the loading.
    for (const QString &lista : {FCodigoConta, FOrigemLcto})
        if (!lista.isEmpty())
            Nutilinclusao::FilterInterval(L("C"), lista);
    // The order of the dates is checked when both are present; equal dates pass, giving a flow of
    // one day.
    if (FDataFinal.isValid() && FDataInicial.isValid() && FDataFinal < FDataInicial)
        throw EnException(L("Data inicial não pode ser maior que a data final. Verifique!"));
}

void TnFprDPConsultaFluxoCaixa::Executar()
{
    TnDMPowerParamTab::Executar();
    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    FDet.EmptyDataSet();
    FDetalhes.clear();
    // These totals are members and outlive a run. FLimite above all is built up by adding, so
    // without the reset a second run would count the limits twice.
    FSaldo = FSaldoLimite = FLimite = Decimal();
    // The closing steps run after success and after failure alike, so the detail grid matches the
    // rows that did get loaded. Row -1 makes MostrarDetalhe just empty the detail.
    const auto fim = [&] {
        ds.First();
        MostrarDetalhe(ds.RecordCount() > 0 ? 0 : -1);
        NotificarGrades();
    };
    try {
        // Accounts and items are loaded by two objects that must get the same office, accounts and
        // origins, or the account lines and the flow would describe different data.
        TnDadosContasCorrentes contas;
        contas.CodigoEscrit = FCodigoEscrit;
        contas.DataInicial = FDataInicial;
        contas.CodigoConta = FCodigoConta;
        contas.Origens = FOrigemLcto;
        contas.CarregarItensCC();
        TnItensFluxoCaixa itens;
        itens.CodigoEscrit = FCodigoEscrit;
        itens.DataInicial = FDataInicial;
        itens.DataFinal = FDataFinal;
        itens.CodigoConta = FCodigoConta;
        itens.Origens = FOrigemLcto;
        itens.CarregarItens();
        itens.CarregarSaldoAnterior();

        const auto dec = [](const Decimal &d) { return QVariant::fromValue(d); };
        for (const TnContaCorrente &c : contas.Contas()) {
            // The code is padded to four digits: account 12 becomes "C/C0012" followed by the
            // name. The same string goes to the grid and to FDetalhes, because the detail is found
            // by comparing the two.
            const QString descr = L("C/C%1 %2").arg(c.Codigo, 4, 10, QChar(u'0')).arg(c.Nome);
            ds.AppendRecord(QVariantMap{{L("Descricao"), descr},
                                        {L("SaldoSemLimite"), dec(c.Saldo)},
                                        {L("SaldoComLimite"), dec(c.Saldo + c.Limite)}});
            FDetalhes << TnDetalhe{{}, descr, {}, {}, {}, {}, dec(c.Limite), {}, {}};
            FLimite += c.Limite;
        }
        // The flow starts from the balance given by the items object and not from the sum of the
        // account lines. The limits are added on top: 1000 with limits of 500 and 300 gives 1800
        // in the column with limit.
        FSaldoInicial = itens.SaldoAnterior();
        FSaldoInicialComLimite = FSaldoInicial + FLimite;
        FSaldo = FSaldoInicial;
        FSaldoLimite = FSaldoInicialComLimite;
        ds.AppendRecord(QVariantMap{{L("Descricao"), L("Saldo Anterior")},
                                    {L("SaldoSemLimite"), dec(FSaldo)},
                                    {L("SaldoComLimite"), dec(FSaldoLimite)}});
        FDetalhes << TnDetalhe{{}, L("Saldo Anterior"), {}, {}, {}, {}, {}, dec(FSaldo), dec(FSaldoLimite)};

        QHash<QDate, int> linhaDoDia;
        for (const TnItemFluxoCaixa &i : itens.Itens()) {
            // Amounts still due and amounts settled count alike. From 1000, an item receiving 200
            // and another paying 350 lead to 1200 and then 850; the balance with limit moves by
            // the same steps, 1800, 2000 and 1650.
            const Decimal mov = (i.Receber + i.Recebido) - (i.Pagar + i.Pago);
            FSaldo += mov;
            FSaldoLimite += mov;
            const Decimal v[] = {i.Receber, i.Recebido, i.Pagar, i.Pago};
            const auto it = linhaDoDia.constFind(i.Data);
            if (it == linhaDoDia.cend()) {
                // The row count is taken before the append, so it is the 0-based index of the
                // day's new line. The index stays good because the loop neither removes nor
                // reorders rows.
                linhaDoDia.insert(i.Data, ds.RecordCount());
                QVariantMap m{{L("Vencimento"), i.Data}};
                for (int k = 0; k < 4; ++k)
                    m.insert(L(kValores[k]), dec(v[k]));
                m.insert(L("SaldoSemLimite"), dec(FSaldo));
                m.insert(L("SaldoComLimite"), dec(FSaldoLimite));
                ds.AppendRecord(m);
            } else {
                // A further item of a day already listed is added to that line; the + 1 turns the
                // row index into a record number.
                ds.SetRecNo(*it + 1);
                ds.Edit();
                for (int k = 0; k < 4; ++k) {
                    TnField *f = ds.FieldByName(L(kValores[k]));
                    f->SetAsDecimal(f->AsDecimal() + v[k]);
                }
                // Balances are overwritten, not added, since FSaldo already holds the running
                // total. The line then shows the balance after the last item read for that day,
                // which is the day's closing balance as long as the items come in date order.
                ds.FieldByName(L("SaldoSemLimite"))->SetAsDecimal(FSaldo);
                ds.FieldByName(L("SaldoComLimite"))->SetAsDecimal(FSaldoLimite);
                ds.Post();
            }
            // Each item keeps its own detail row even when the grid merges it into its day. Limit
            // and balances stay empty, as they belong to the account and opening lines.
            FDetalhes << TnDetalhe{i.Data, i.Descricao, dec(i.Receber), dec(i.Recebido), dec(i.Pagar), dec(i.Pago), {},
                                   {},     {}};
        }
    } catch (...) {
        // The closing steps come before the rethrow, so the grids are consistent by the time the
        // error is shown.
        fim();
        throw;
    }
    fim();
}

void TnFprDPConsultaFluxoCaixa::MostrarDetalhe(int linha)
{
    // Emptying comes before the range check, so a row outside the grid leaves an empty detail and
    // not that of the previous line.
    FDet.EmptyDataSet();
    const TnClientDataSet &d = nClientDataSet();
    if (linha < 0 || linha >= d.RecordCount())
        return;
    const QString descr = d.ValueAt(linha, d.FieldIndex(L("Descricao"))).toString();
    const QDate data = d.ValueAt(linha, d.FieldIndex(L("Vencimento"))).toDate();
    // "C/C" is tested first, so an account whose name contains "Saldo Anterior" is still treated
    // as an account.
    const bool conta = descr.contains(L("C/C")), anterior = !conta && descr.contains(L("Saldo Anterior"));
    for (const TnDetalhe &x : std::as_const(FDetalhes)) {
        // Account and opening lines match by their whole description, day lines by date. Details
        // without a date are passed over for a day, which keeps the account and opening details
        // out of it.
        if (conta || anterior ? x.Descricao != descr : (!x.Vencimento.isValid() || x.Vencimento != data))
            continue;
        FDet.AppendRecord(QVariantList{x.Vencimento.isValid() ? QVariant(x.Vencimento) : QVariant(), x.Descricao,
                                       x.Receber, x.Recebido, x.Pagar, x.Pago, x.Limite, x.SaldoSemLimite,
                                       x.SaldoComLimite});
    }
    // The columns follow the kind of line: a day shows the four movements, an account its limit,
    // the opening line its two balances.
    for (const char *c : kValores)
        FDet.FieldByName(L(c))->SetVisible(!conta && !anterior);
    FDet.FieldByName(L("Limite"))->SetVisible(conta);
    FDet.FieldByName(L("SaldoSemLimite"))->SetVisible(anterior);
    FDet.FieldByName(L("SaldoComLimite"))->SetVisible(anterior);
    FDet.First();
}

TnDocumentoRelatorio TnFprDPConsultaFluxoCaixa::Documento() const
{
    const TnClientDataSet &d = nClientDataSet();
    QList<TnLinhaRelatorio> linhas;
    // The order has to match the headings given to nRelatorioTabela below, and the description
    // must stay second because the bold test reads cell 1.
    const QStringList campos{L("Vencimento"), L("Descricao"), L("ValorReceber"),   L("ValorRecebido"),
                             L("ValorPagar"), L("ValorPago"), L("SaldoSemLimite"), L("SaldoComLimite")};
    for (int r = 0; r < d.RecordCount(); ++r) {
        TnLinhaRelatorio l;
        for (const QString &c : campos) {
            const QVariant v = d.ValueAt(r, d.FieldIndex(c));
            // Empty cells, dates and the description go through the text routine; the rest are
            // amounts. Testing for null first keeps an empty amount from being converted to a
            // number.
            l.Celulas << (nValor::IsNull(v) || v.typeId() == QMetaType::QDate || c == L("Descricao")
                              ? nTextoRelatorio(v)
                              : nFormatarNumero(nValor::AsDecimal(v, c)));
        }
        l.Negrito = Destaque(l.Celulas[1]);
        linhas << l;
    }
    // The widths add up to 100, a total to keep when a column is changed.
    return nRelatorioTabela(L("Fluxo de Caixa Previsto"), {nPeriodoRelatorio(FDataInicial, FDataFinal)},
                            {{L("Data"), false, 10},
                             {L("Descrição"), false, 24},
                             {L("Receber"), true, 11},
                             {L("Recebido"), true, 11},
                             {L("Pagar"), true, 11},
                             {L("Pago"), true, 11},
                             {L("Saldo Sem Limite"), true, 11},
                             {L("Saldo Com Limite"), true, 11}},
                            linhas);
}

void TnFprDPConsultaFluxoCaixa::ImprimirRelatorio()
{
    // The report is made from the rows on screen, and the lists sent with it are the ones
    // ValidarDado stored, not whatever the parameters hold by now.
    nMostrarConsulta(Documento(), L("nFprRRFluxoCaixaPrevisto"), FDataInicial, FDataFinal, FCodigoEscrit,
                     {{L("pOrigemLctoCaixaCh"), FOrigemLcto}, {L("pCodigodaConta"), FCodigoConta}});
}

KALVO_REGISTER_CLASS(TnFprDPConsultaFluxoCaixa);
