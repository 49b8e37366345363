/*
 * Builds the running debit and credit statement of clients or suppliers: two small classes fix the
 * side, and a shared base asks Cliente() for the captions, parameter aliases, field names and sign
 * convention. DataModuleCreate declares the parameters, the dataset and the grid; ValidarDado
 * copies the parameters into members; Executar loads the items with those members and turns them
 * into rows. From then on the dataset feeds the grid, the opening of a row and the printed
 * document. ValidarDado has to run before Executar, which reads the members and not the
 * parameters.
 */
#include "receivables/statements/FprDPConsultaExtrato.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/FilterInterval.h"
#include "framework/finance/AbrirTransacao.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/ParamComum.h"
#include "framework/reports/RelatorioTabela.h"

// The action is added only when nRamoAtende accepts the host. The first string repeats the class
// name registered at the end of the file, so a rename has to change both.
void TnFprDPConsultaExtratoCliente::GerarPrincAction(TnActionList &list, int host)
{
    if (nRamoAtende({51}, host))
        nNovaActionClasse(list, L("TnFprDPConsultaExtratoCliente"), L("04 Consultas"), L("Extrato Cliente"), 25);
}

void TnFprDPConsultaExtratoFornecedor::GerarPrincAction(TnActionList &list, int host)
{
    if (nRamoAtende({51}, host))
        nNovaActionClasse(list, L("TnFprDPConsultaExtratoFornecedor"), L("04 Consultas"), L("Extrato Fornecedor"), 30);
}

// One name serves both PegarRelatorios and ImprimirRelatorio, so the report listed and the report
// printed cannot differ.
QString TnFprDPConsultaExtrato::Relatorio() const
{
    return Cliente() ? L("nFprRRExtratoCliente") : L("nFprRRExtratoFornecedor");
}

// These names have to match the window classes registered at the end of FrmConsultaExtrato.cpp.
QString TnFprDPConsultaExtrato::GetFormClass() const
{
    return Cliente() ? L("TnFrmConsultaExtratoCliente") : L("TnFrmConsultaExtratoFornecedor");
}

// The null DATA that Executar writes is the sole mark of a heading: a row without a date is
// coloured as one and refuses to open. Rows out of range, such as any row of an empty dataset,
// answer false, so callers need not check first.
bool TnFprDPConsultaExtrato::LinhaCabecalho(int linha) const
{
    const TnClientDataSet &d = nClientDataSet();
    return linha >= 0 && linha < d.RecordCount() && nValor::IsNull(d.ValueAt(linha, d.FieldIndex(L("DATA"))));
}

void TnFprDPConsultaExtrato::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(Cliente() ? L("Consulta Extrato Cliente") : L("Consulta Extrato Fornecedor"));
    p.Add({.Alias = L("pDataInicial"),
           .Caption = L("Data Inicial"),
           .CtrlType = ntcActData,
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("DicData"),
           .CaptionSeparador = L("Período")});
    p.Add({.Alias = L("pDataFinal"),
           .Caption = L("Data Final"),
           .CtrlType = ntcActData,
           .Position = 2,
           .Requerid = true,
           .Dicionario = L("DicData")});
    p.Add({.Alias = Cliente() ? L("pCodigoCliente") : L("pCodigoFornecedor"),
           .Caption = Cliente() ? L("Cliente") : L("Fornecedor"),
           .CtrlType = ntcLink,
           .Position = 3,
           .Dicionario = L("CodigoPessoaFin"),
           .Consult = L("nMobDCPESSOA"),
           .ConsultFields = L("CODIGOPESSOAFIN"),
           .ConsultMultSelect = true,
           .CaptionSeparador = L("Filtros")});
    // Not shown to the user; DepoisConfigurar proposes its value and ValidarDado reads it back.
    p.Add({.Alias = L("pCodigoEscrit"), .ParType = npqptHidden});

    TnClientDataSet &ds = nClientDataSet();
    const QString pessoa = Cliente() ? L("CLIENTE") : L("FORNECEDOR");
    // The order of the AddField calls is a contract with Executar, which appends 13 values by
    // position: five for office and person, six visible columns, then the two codes AbrirLinha
    // needs. A field added or moved here needs the same change in both branches there.
    ds.AddField<TnIntegerField>(L("CodigoEscrit"))->SetVisible(false);
    ds.AddField<TnStringField>(L("NOMEEMPRESA"), 100)->SetVisible(false);
    ds.AddField<TnStringField>(L("INSCRFEDERALEMPRESA"), 100)->SetVisible(false);
    ds.AddField<TnIntegerField>(L("CODIGO") + pessoa)->SetVisible(false);
    ds.AddField<TnStringField>(L("NOME") + pessoa, 100)->SetVisible(false);
    // The display widths are the columns' shares of the window's width (the date's is its "dd/MM/yyyy").
    const auto coluna = [](TnField *f, const char *rotulo, int largura) {
        f->SetDisplayLabel(L(rotulo));
        f->SetDisplayWidth(largura);
        return f;
    };
    coluna(ds.AddField<TnDateField>(L("DATA")), "Data", 10)->SetDisplayFormat(L("dd/MM/yyyy"));
    coluna(ds.AddField<TnStringField>(L("HISTORICO"), 500), "Histórico", 45);
    coluna(ds.AddField<TnStringField>(L("DOCUMENTO"), 100), "Documento", 18);
    // Amounts are kept as formatted text, not numbers. That lets CREDITO carry the opening
    // position's label in a heading row, but the columns cannot be summed from the dataset.
    coluna(ds.AddField<TnStringField>(L("DEBITO"), 50), "Débito", 20);
    coluna(ds.AddField<TnStringField>(L("CREDITO"), 50), "Crédito", 20);
    coluna(ds.AddField<TnStringField>(L("SALDO"), 50), "Saldo", 20);
    ds.AddField<TnIntegerField>(L("CODIGOACERTO"))->SetVisible(false);
    ds.AddField<TnIntegerField>(Cliente() ? L("CODIGORECEBERCAB") : L("CODIGOPAGARCAB"))->SetVisible(false);
    ds.CreateDataSet();
    AdicionarGrade({.Nome = L("grdExtrato"),
                    .Caption = L("Extrato"),
                    .DataSet = &ds,
                    .Pagina = L("Extrato"),
                    .Colunas = {L("DATA"), L("HISTORICO"), L("DOCUMENTO"), L("DEBITO"), L("CREDITO"), L("SALDO")},
                    .OnEscolher = [this](int linha) { AbrirLinha(linha); },
                    .CorLinha = [this](int linha) { return LinhaCabecalho(linha) ? 0xC0DCC0 : 0; }});
    AdicionarBotao({.Nome = Cliente() ? L("RelatorioExtratoCliente") : L("RelatorioExtratoFornecedor"),
                    .Caption = L("Imprimir Dados da Consulta"),
                    .Hint = L("Imprimir Dados da Consulta"),
                    .Atalho = L("F6"),
                    .OnClick = [this] { ImprimirRelatorio(); }});
}

void TnFprDPConsultaExtrato::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // Without it the statement would read the persons of every office.
    nParamComum::ProporEscritorioDaSelecao(npqPowerParam());
}

void TnFprDPConsultaExtrato::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    const auto data = [this](const char *alias) {
        const QString t = Param(L(alias)).GetAsString().trimmed();
        return t.isEmpty() ? QDate() : Param(L(alias)).GetAsDate();
    };
    // A blank date becomes an invalid QDate, which the order check below skips. A missing final
    // date also makes Documento print an open-ended period.
    FDataInicial = data("pDataInicial");
    FDataFinal = data("pDataFinal");
    bool ok = false;
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsString().trimmed().toInt(&ok);
    // A blank or non-numeric office is stored as 0.
    if (!ok)
        FCodigoEscrit = 0;
    FCodigoPessoa = Param(Cliente() ? L("pCodigoCliente") : L("pCodigoFornecedor")).GetAsString().trimmed();
    if (!FCodigoPessoa.isEmpty())
        Nutilinclusao::FilterInterval(L("C"), FCodigoPessoa); // a wrong list names its piece now
    // Equal dates pass, giving a statement of a single day.
    if (FDataFinal.isValid() && FDataInicial.isValid() && FDataFinal < FDataInicial)
        throw EnException(L("Data inicial das vendas não pode ser maior que a data final. Verifique!"));
}

QString TnFprDPConsultaExtrato::FormatarSaldo(const Decimal &saldo) const
{
    const QString texto = nFormatarNumero(saldo.Abs());
    // A client balance of -150 and a supplier balance of 150 both appear in parentheses, the sign
    // itself being dropped by Abs(). Zero has no parentheses on either side.
    const bool parenteses = Cliente() ? saldo.Sign() < 0 : saldo.Sign() > 0;
    return parenteses ? L("(") + texto + L(")") : texto;
}

void TnFprDPConsultaExtrato::Executar()
{
    TnDMPowerParamTab::Executar();
    TnClientDataSet &ds = nClientDataSet();
    // Emptied before loading, so a failed search cannot leave the previous statement's rows under
    // the new parameters.
    ds.EmptyDataSet();
    TnExtratoPessoa extrato(FTipo);
    extrato.DataInicial = FDataInicial;
    extrato.DataFinal = FDataFinal;
    extrato.CodigoPessoa = FCodigoPessoa;
    extrato.CodigoEscrit = FCodigoEscrit;
    try {
        extrato.CarregarItens();
        const QString rotulo = Cliente() ? L("Cliente: ") : L("Fornecedor: ");
        // No person yet: -1 makes the first item open a heading. The loop relies on items arriving
        // grouped by person, since a person who came back later would get a second heading and a
        // restarted balance.
        int pessoa = -1;
        Decimal saldo;
        for (const TnItemExtrato &i : extrato.Itens()) {
            // Debits add and credits subtract, whichever the side; any other mark counts as zero.
            // An opening debit of 100 followed by credits of 30 and 100 gives balances of 100, 70
            // and -30.
            const Decimal sinal = i.CredDeb == L("D") ? i.Valor : i.CredDeb == L("C") ? -i.Valor : Decimal();
            QVariantList linha{i.CodigoEscrit, i.NomeEmpresa, i.InscrFederalEmpresa, i.CodigoPessoa, i.NomePessoa};
            // The first item of each person is taken as the opening position. It restarts the
            // balance and becomes the heading: its history text goes to CREDITO as a label beside
            // the balance, its amount shows only in the balance, and both codes are 0 so there is
            // nothing to open.
            if (i.CodigoPessoa != pessoa) {
                pessoa = i.CodigoPessoa;
                saldo = sinal;
                linha << QVariant() << QString(rotulo + QString::number(i.CodigoPessoa) + L(" - ") + i.NomePessoa)
                      << QVariant() << QVariant() << QString(i.Historico + L(":")) << FormatarSaldo(saldo) << 0 << 0;
            } else {
                saldo += sinal;
                // Only the side that matches the item gets an amount; the other stays null and
                // shows blank.
                linha << i.Data << i.Historico << i.Documento
                      << (i.CredDeb == L("D") ? QVariant(nFormatarNumero(i.Valor)) : QVariant())
                      << (i.CredDeb == L("C") ? QVariant(nFormatarNumero(i.Valor)) : QVariant()) << FormatarSaldo(saldo)
                      << i.CodigoAcerto << i.CodigoCab;
            }
            ds.AppendRecord(linha);
        }
    } catch (...) {
        // Rows may be missing or partly appended at this point, so the grids are told of the
        // change before the error goes on to the caller.
        ds.First();
        NotificarGrades();
        throw;
    }
    ds.First();
    NotificarGrades();
}

bool TnFprDPConsultaExtrato::AbrirLinha(int linha)
{
    const TnClientDataSet &d = nClientDataSet();
    if (linha < 0 || linha >= d.RecordCount() || LinhaCabecalho(linha))
        return false;
    const int escrit = d.ValueAt(linha, d.FieldIndex(L("CodigoEscrit"))).toInt();
    const int acerto = d.ValueAt(linha, d.FieldIndex(L("CODIGOACERTO"))).toInt();
    // A settlement code wins over the title code, so a row that has both opens the transaction.
    if (acerto != 0)
        return nFprAbrirTransacao(escrit, acerto, d.ValueAt(linha, d.FieldIndex(L("DATA"))).toDate());
    const QString campo = Cliente() ? L("CODIGORECEBERCAB") : L("CODIGOPAGARCAB");
    const int cab = d.ValueAt(linha, d.FieldIndex(campo)).toInt();
    if (cab == 0)
        return false;
    const QString classe = Cliente() ? L("TnFprDMFprContaReceberCab") : L("TnFprDMFPRContaPagarCab");
    const std::unique_ptr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    if (!dm)
        throw EnException(L("Classe não registrada: %1").arg(classe));
    // The title is looked up by office and code together. Only the field name is joined into the
    // text, and it is one of two constants; the values travel as parameters.
    dm->SetFiltroExtra(L("CODIGOESCRIT = ? and ") + campo + L(" = ?"), {escrit, cab});
    dm->SetInterativo(true);
    dm->nClientDataSetOpen();
    nExibirModal(*dm);
    return true;
}

TnDocumentoRelatorio TnFprDPConsultaExtrato::Documento() const
{
    const TnClientDataSet &d = nClientDataSet();
    QList<TnLinhaRelatorio> linhas;
    const int cData = d.FieldIndex(L("DATA")), cHist = d.FieldIndex(L("HISTORICO")),
              cDoc = d.FieldIndex(L("DOCUMENTO")), cDeb = d.FieldIndex(L("DEBITO")), cCred = d.FieldIndex(L("CREDITO")),
              cSaldo = d.FieldIndex(L("SALDO"));
    for (int i = 0; i < d.RecordCount(); ++i) {
        const auto txt = [&](int c) { return nTextoRelatorio(d.ValueAt(i, c)); };
        // A heading takes two printed lines: the person alone in the first, then the opening label
        // and balance under the Crédito and Saldo columns. An ordinary row takes one.
        if (nValor::IsNull(d.ValueAt(i, cData))) {
            linhas << TnLinhaRelatorio{{txt(cHist)}, true, false};
            linhas << TnLinhaRelatorio{
                {QString(), QString(), QString(), QString(), txt(cCred), txt(cSaldo)}, false, true};
            continue;
        }
        linhas << TnLinhaRelatorio{{txt(cData), txt(cHist), txt(cDoc), txt(cDeb), txt(cCred), txt(cSaldo)}};
    }
    // Uses the dates stored by the last ValidarDado, not what the parameters hold now.
    const QString periodo = FDataFinal.isValid() ? nPeriodoRelatorio(FDataInicial, FDataFinal)
                                                 : L("A partir de %1").arg(FDataInicial.toString(L("dd/MM/yyyy")));
    // The column widths add up to 100 (11 + 37 + 4 × 13), so widening one means narrowing another.
    return nRelatorioTabela(Cliente() ? L("Extrato Cliente") : L("Extrato Fornecedor"), {periodo},
                            {{L("Data"), false, 11},
                             {L("Histórico"), false, 37},
                             {L("Documento"), false, 13},
                             {L("Débito"), true, 13},
                             {L("Crédito"), true, 13},
                             {L("Saldo"), true, 13}},
                            linhas);
}

void TnFprDPConsultaExtrato::ImprimirRelatorio()
{
    // The rows come from the dataset as it stands, while period, office and persons come from the
    // stored members, so printing does not repeat the search.
    nMostrarConsulta(Documento(), Relatorio(), FDataInicial, FDataFinal, FCodigoEscrit,
                     {{Cliente() ? L("pCodigoCliente") : L("pCodigoFornecedor"), FCodigoPessoa}});
}

// Registration makes both classes available under the names used in GerarPrincAction.
KALVO_REGISTER_CLASS(TnFprDPConsultaExtratoCliente);
KALVO_REGISTER_CLASS(TnFprDPConsultaExtratoFornecedor);
