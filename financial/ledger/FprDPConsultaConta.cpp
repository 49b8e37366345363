// The opening balances come from the per-account balance generator (the daily totals the transactions keep) and
// the lines from the cash entries of the period, read once for every chosen account and office. An entry without a
// history row is listed too, with its own text: leaving it out would make the running balance disagree with the
// account's balance.
#include "financial/ledger/FprDPConsultaConta.h"

#include "financial/ledger/FprSiglaOrigem.h"
#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/AbrirTransacao.h"
#include "framework/finance/ConciliacaoBancaria.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/ParamComum.h"

#include "framework/reports/RelatorioTabela.h"

#include <QHash>
#include <map>

namespace
{
// One cash entry of the period, held in memory between the reading and the listing. Acerto 0 and
// an invalid DataAcerto mean that the entry belongs to no transaction; Executar turns both into
// empty cells.
struct TnEntrada {
    QDate Data, DataAcerto;
    int Escrit = 0, Conta = 0, TipoMov = 0, Origem = 0, Acerto = 0;
    Decimal Valor;
    QString Historico;
};

// "#,##0.00D;#,##0.00C" for a debit nature, the letters swapped for a credit nature.
QString FormatarSaldo(const Decimal &saldo, int natureza)
{
    const QString numero = nFormatarNumero(saldo.Abs());
    // With a nature other than 1 or -1 there is no side to name, so the number is shown with its
    // own sign and no letter.
    if (natureza != 1 && natureza != -1)
        return nFormatarNumero(saldo);
    // A balance of 0 or more lies on the account's own side. For nature 1, 50 gives D and -50
    // gives C; for nature -1, 50 gives C and -50 gives D. The sign itself is dropped, since the
    // letter carries it.
    const bool natural = saldo.Sign() >= 0;
    return numero + ((natureza == 1) == natural ? L("D") : L("C"));
}
} // namespace

void TnFprDPConsultaConta::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7, 51}, host))
        return;
    nNovaActionClasse(list, L("TnFprDPConsultaConta"), L("04 Consultas"), L("Razão de Contas Contábeis"), 15);
}

QString TnFprDPConsultaConta::PegarVerificaSelecao()
{
    return PegarProduto() == 2 ? L("CodigoEscrit") : QString();
}

void TnFprDPConsultaConta::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Razão de Contas Contábeis"));
    nParamComum::AdicionarPeriodo(p, 1, 2);
    p.Add(nParamComum::ParamEscritorio(L("pCodigoEscrit"), 3, false, L("Escritório"), true));
    p.Add({.Alias = L("pOrigemDados"),
           .Caption = L("Ocultar Origem Lançamento"),
           .Position = 4,
           .Consult = L("TnFprDCOrigemLctoCaixa"),
           .ConsultFields = L("ORIGEMLCTOCAIXA"),
           .ConsultMultSelect = true,
           .Hint = L("Origens dos lançamentos que não entram na consulta")});
    p.Add({.Alias = L("pContaContabil"),
           .Caption = L("Conta Contábil"),
           .CtrlType = ntcLink,
           .Position = 5,
           .Dicionario = L("CODIGOCONTA"),
           .Consult = L("nFprDCFPRCONTA"),
           .ConsultFields = L("CODIGOCONTA"),
           .ConsultMultSelect = true});

    // The value lists that Executar appends are positional and follow this order, down to the
    // hidden columns CONTA, EHSALDOANTERIOR, DATAACERTO and CODIGOESCRIT. VALOR and SALDO are text
    // because they end in the letter D or C.
    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnDateField>(L("DATA"))->SetDisplayLabel(L("Data"));
    ds.AddField<TnIntegerField>(L("CODIGOACERTO"))->SetDisplayLabel(L("Transação"));
    ds.AddField<TnStringField>(L("HISTORICO"), 100)->SetDisplayLabel(L("Histórico"));
    ds.AddField<TnStringField>(L("VALOR"), 30)->SetDisplayLabel(L("Valor"));
    ds.AddField<TnStringField>(L("SALDO"), 30)->SetDisplayLabel(L("Saldo"));
    ds.AddField<TnStringField>(L("ORIGEM"), 2)->SetDisplayLabel(L("Origem"));
    ds.AddField<TnIntegerField>(L("CONTA"))->SetVisible(false);
    ds.AddField<TnBooleanField>(L("EHSALDOANTERIOR"))->SetVisible(false);
    ds.AddField<TnDateField>(L("DATAACERTO"))->SetVisible(false);
    ds.AddField<TnIntegerField>(L("CODIGOESCRIT"))->SetVisible(false);
    ds.CreateDataSet();
    AdicionarGrade({.Nome = L("grdRazao"),
                    .DataSet = &ds,
                    .Colunas = {L("DATA"), L("CODIGOACERTO"), L("HISTORICO"), L("VALOR"), L("SALDO"), L("ORIGEM")},
                    .OnEscolher = [this](int linha) { AbrirTransacao(linha); },
                    .CorLinha =
                        [this](int linha) {
                            // Heading lines are the ones appended without a CONTA, and that gap is
                            // what colours them here and makes them titles in Documento.
                            const TnClientDataSet &d = nClientDataSet();
                            return nValor::IsNull(d.ValueAt(linha, d.FieldIndex(L("CONTA")))) ? 0xC0DCC0 : 0;
                        }});
    AdicionarBotao({.Nome = L("RelatorioLctoCtb"),
                    .Caption = L("Imprimir Dados da Consulta"),
                    .Hint = L("Imprimir Dados da Consulta"),
                    .Atalho = L("F6"),
                    .OnClick = [this] { ImprimirRelatorio(); }});
}

void TnFprDPConsultaConta::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    if (PegarProduto() != 0)
        EdVisibleField(L("pCodigoEscrit"), false);
}

void TnFprDPConsultaConta::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    // Executar and the report read these members and not the parameters, so this has to run before
    // them and a list is trimmed in one place.
    FDataInicial = Param(L("pDataInicial")).GetAsDate();
    FDataFinal = Param(L("pDataFinal")).GetAsDate();
    FOrigemDados = Param(L("pOrigemDados")).GetAsString().trimmed();
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsString().trimmed();
    // Office 0 is taken as no office chosen: the text becomes empty, which later means no filter
    // and balances not split by office.
    if (FCodigoEscrit == L("0"))
        FCodigoEscrit.clear();
    FCodigoConta = Param(L("pContaContabil")).GetAsString().trimmed();
    // The lists are checked before anything runs: a wrong piece names itself.
    for (const QString &lista : {FOrigemDados, FCodigoEscrit, FCodigoConta})
        if (!lista.isEmpty())
            Nutilinclusao::FilterInterval(L("C"), lista);
}

QString TnFprDPConsultaConta::FormatarValor(const Decimal &valor)
{
    // Here the letter comes from the sign of the amount, and 0 gets D. The lines listed by
    // Executar take theirs from the movement type instead.
    return nFormatarNumero(valor) + (valor.Sign() > 0 ? L("C") : L("D"));
}

void TnFprDPConsultaConta::Executar()
{
    TnDMPowerParamGrid::Executar();
    TnClientDataSet &res = nClientDataSet();
    // The grid is emptied and told so before the work starts, so an exception or an early return
    // further down leaves no lines of the previous run on screen.
    res.EmptyDataSet();
    NotificarGrades();

    // The generator is created on the first run and kept for the following ones, which is why each
    // of its parameters used here is set again every time.
    if (!FDMSaldoConta)
        FDMSaldoConta = CriarDMNovoAs<TnDMPowerParamGrid>(L("TnFprDPGerarSaldoContaIndividual"));
    if (!FDMSaldoConta)
        throw EnException(L("Classe não registrada: %1").arg(L("TnFprDPGerarSaldoContaIndividual")));
    TnDMPowerParamGrid &gerador = *FDMSaldoConta.get();
    gerador.Configurar();
    gerador.Param(L("pDataInicial")).SetAsString(FDataInicial.toString(Qt::ISODate));
    gerador.Param(L("pDataFinal")).SetAsString(FDataFinal.toString(Qt::ISODate));
    gerador.Param(L("pGerarSaldoAnterior")).SetAsString(L("1"));
    // The generator and the entry query below receive the same origin and office lists; if one of
    // them changed alone, the opening balance and the lines after it would speak of different sets
    // of entries.
    gerador.Param(L("pOrigemLctoCaixa")).SetAsString(FOrigemDados);
    gerador.Param(L("pCODIGOESCRIT")).SetAsString(FCodigoEscrit);
    gerador.Param(L("pCodigoConta")).SetAsString(FCodigoConta);
    const bool porEscritorio = !FCodigoEscrit.isEmpty();
    // The break asked of the generator and the key of entradas depend on the same flag. They must
    // agree, because the listing looks entries up by the office and account of each balance row.
    gerador.Param(L("pQuebra")).SetAsString(porEscritorio ? L("2") : L("1"));
    gerador.ExecutarExterno();
    TnClientDataSet &saldos = gerador.nClientDataSet();
    if (saldos.RecordCount() == 0)
        return;

    // Every entry of the period of the chosen offices and accounts, once, by (office or 0, account) in date order.
    // The transaction of an entry comes from a second reading keyed by office and entry: the link table is keyed
    // by transaction, so joining it on the entry would scan it once per entry.
    QString sql = L("select C.CODIGOESCRIT, C.CODIGOCAIXA, C.CODIGOCONTA, C.DATACAIXA, C.TIPOMOVCAIXA, C.VALORCAIXA, "
                    "C.HISTORICOCAIXA, C.ORIGEMLCTOCAIXA, H.DESCRHISTCTB from FPRCAIXA C left join FPRHISTORICO H on "
                    "H.CODIGOHISTCTB = C.CODIGOHISTCTB where C.DATACAIXA between ? and ?");
    // Parameters are matched by position: the two dates come first in the text, and each filter
    // adds its condition and its values together, in the same order.
    QVariantList params = {FDataInicial, FDataFinal};
    QString sqlAcerto = L("select A.CODIGOESCRIT, A.CODIGOCAIXA, A.CODIGOACERTO, F.DATAACERTO from FPRACERTOCX A join "
                          "FPRACERTO F on F.CODIGOESCRIT = A.CODIGOESCRIT and F.CODIGOACERTO = A.CODIGOACERTO where "
                          "A.CODIGOCAIXA > 0");
    QVariantList paramsAcerto;
    const auto filtro = [&](const char *coluna, const QString &lista, bool negar) {
        if (lista.isEmpty())
            return;
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L(coluna), lista);
        // The null test keeps entries that have no origin. In SQL, negating a comparison with null
        // gives null and not true, so without it those entries would disappear as soon as one
        // origin was hidden.
        sql += negar ? QString(L(" and (C.ORIGEMLCTOCAIXA is null or not ") + c.sql + L(")"))
                     : QString(L(" and ") + c.sql);
        params += c.params;
    };
    filtro("C.CODIGOESCRIT", FCodigoEscrit, false);
    filtro("C.ORIGEMLCTOCAIXA", FOrigemDados, true);
    // The second query needs its own office condition, as its table goes by the alias A and its
    // values belong to a separate parameter list.
    if (!FCodigoEscrit.isEmpty()) {
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("A.CODIGOESCRIT"), FCodigoEscrit);
        sqlAcerto += L(" and ") + c.sql;
        paramsAcerto = c.params;
    }
    // The running balance relies on this order: entries are appended to their account's list as
    // they are read, so each list comes out by date, then by office and entry code.
    sql += L(" order by C.CODIGOCONTA, C.DATACAIXA, C.CODIGOESCRIT, C.CODIGOCAIXA");
    // The key is office plus entry code and the value is the transaction with its date. Inserting
    // a key again replaces the value, so of two links for one entry the last one read stays.
    QHash<std::pair<int, int>, std::pair<int, QDate>> acertos;
    {
        auto ds = Nutildb::AbrirSQL(sqlAcerto, paramsAcerto);
        for (ds->First(); !ds->Eof(); ds->Next())
            acertos.insert({ds->Fields(0)->AsInteger(), ds->Fields(1)->AsInteger()},
                           {ds->Fields(2)->AsInteger(), ds->Fields(3)->AsDate()});
    }
    std::map<std::pair<int, int>, QList<TnEntrada>> entradas;
    {
        auto ds = Nutildb::AbrirSQL(sql, params);
        // The positions are looked up once, before the loop, and not by name for every entry.
        const int fEscrit = ds->FieldIndex(L("CODIGOESCRIT")), fConta = ds->FieldIndex(L("CODIGOCONTA")),
                  fData = ds->FieldIndex(L("DATACAIXA")), fTipo = ds->FieldIndex(L("TIPOMOVCAIXA")),
                  fValor = ds->FieldIndex(L("VALORCAIXA")), fHist = ds->FieldIndex(L("HISTORICOCAIXA")),
                  fOrigem = ds->FieldIndex(L("ORIGEMLCTOCAIXA")), fDescr = ds->FieldIndex(L("DESCRHISTCTB")),
                  fCaixa = ds->FieldIndex(L("CODIGOCAIXA"));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TnEntrada e;
            e.Escrit = ds->Fields(fEscrit)->AsInteger();
            e.Conta = ds->Fields(fConta)->AsInteger();
            e.Data = ds->Fields(fData)->AsDate();
            e.TipoMov = ds->Fields(fTipo)->AsInteger();
            e.Valor = ds->Fields(fValor)->AsDecimal();
            e.Historico = nMontarHistoricoCaixa(ds->Fields(fDescr)->AsString().trimmed(),
                                                ds->Fields(fHist)->AsString().trimmed());
            e.Origem = ds->Fields(fOrigem)->AsInteger();
            // An entry without a link keeps the defaults of TnEntrada and is listed all the same,
            // with no transaction to open.
            const auto a = acertos.constFind({e.Escrit, ds->Fields(fCaixa)->AsInteger()});
            if (a != acertos.cend()) {
                e.Acerto = a->first;
                e.DataAcerto = a->second;
            }
            // For office 3 and account 120 the key is {3, 120} when offices were chosen and {0,
            // 120} when not; in the second case the entries of all offices run together in one
            // list. The entry keeps its real office either way.
            entradas[{porEscritorio ? e.Escrit : 0, e.Conta}].append(e);
        }
    }

    ConfigurarProgressoTotal(0, saldos.RecordCount(), L("Processando Lançamentos Contábeis... "));
    const int cEscrit = saldos.FieldIndex(L("CodigoEscrit")), cConta = saldos.FieldIndex(L("CodigoConta")),
              cTipo = saldos.FieldIndex(L("TipoConta")), cDescr = saldos.FieldIndex(L("DescrConta")),
              cNatur = saldos.FieldIndex(L("NaturSaldo")), cAnterior = saldos.FieldIndex(L("SaldoAnterior"));
    for (saldos.First(); !saldos.Eof(); saldos.Next()) {
        IncProgressoTotal();
        // Rows of type "S" get no section of their own.
        if (saldos.Fields(cTipo)->AsString().trimmed() == L("S"))
            continue;
        const int escrit = saldos.Fields(cEscrit)->AsInteger(), conta = saldos.Fields(cConta)->AsInteger();
        const int natureza = saldos.Fields(cNatur)->AsInteger();
        // The heading stops after the third value, leaving CONTA and the columns behind it unset.
        // The text is cut to the 100 characters that HISTORICO was declared with.
        res.AppendRecord(
            QVariantList{QVariant(), QVariant(),
                         L("Conta: %1 - %2").arg(conta).arg(saldos.Fields(cDescr)->AsString().trimmed()).left(100)});
        Decimal saldo = saldos.Fields(cAnterior)->AsDecimal();
        // The opening balance is dated the day before the period: for a period from the 1st of
        // March it reads the last day of February. The flag set to true makes the line bold in the
        // report.
        res.AppendRecord(QVariantList{FDataInicial.addDays(-1), QVariant(), L("Saldo Anterior..."), QVariant(),
                                      FormatarSaldo(saldo, natureza), QVariant(), conta, true, QVariant(),
                                      escrit == 0 ? QVariant() : QVariant(escrit)});
        // An account without entries still shows its heading and opening balance. Entries under a
        // key that no balance row asks for stay in the map and are not listed.
        const auto it = entradas.find({escrit, conta});
        if (it == entradas.end())
            continue;
        for (const TnEntrada &e : it->second) {
            // A movement of the account's own nature adds and another one subtracts. With nature 1
            // and a balance of 100, an entry of type 1 for 30 gives 130, and one of type -1 for 50
            // then gives 80.
            saldo = e.TipoMov == natureza ? saldo + e.Valor : saldo - e.Valor;
            // The letter beside the amount follows the movement type, while the one beside the
            // balance follows nature and sign, so the two can differ on one line. The office
            // stored is the entry's own and not the grouping key, because opening the transaction
            // needs it.
            res.AppendRecord(QVariantList{e.Data, e.Acerto > 0 ? QVariant(e.Acerto) : QVariant(), e.Historico.left(100),
                                          QString(nFormatarNumero(e.Valor) + (e.TipoMov == -1 ? L("C") : L("D"))),
                                          FormatarSaldo(saldo, natureza), nFprSiglaOrigemLctoCaixa(e.Origem), e.Conta,
                                          false, e.DataAcerto.isValid() ? QVariant(e.DataAcerto) : QVariant(),
                                          e.Escrit});
        }
    }
    res.First();
    NotificarGrades();
}

bool TnFprDPConsultaConta::AbrirTransacao(int linha)
{
    const TnClientDataSet &d = nClientDataSet();
    if (linha < 0 || linha >= d.RecordCount())
        return false;
    // An empty cell reads as 0, so headings, opening balances and entries without a transaction
    // all end here.
    const int acerto = d.ValueAt(linha, d.FieldIndex(L("CODIGOACERTO"))).toInt();
    if (acerto <= 0)
        return false;
    // Office and date come from the line itself, which makes this work when the list mixes several
    // offices.
    return nFprAbrirTransacao(d.ValueAt(linha, d.FieldIndex(L("CODIGOESCRIT"))).toInt(), acerto,
                              d.ValueAt(linha, d.FieldIndex(L("DATAACERTO"))).toDate());
}

TnDocumentoRelatorio TnFprDPConsultaConta::Documento() const
{
    const TnClientDataSet &d = nClientDataSet();
    QList<TnLinhaRelatorio> linhas;
    const int cData = d.FieldIndex(L("DATA")), cAcerto = d.FieldIndex(L("CODIGOACERTO")),
              cHist = d.FieldIndex(L("HISTORICO")), cValor = d.FieldIndex(L("VALOR")),
              cSaldo = d.FieldIndex(L("SALDO")), cOrigem = d.FieldIndex(L("ORIGEM")), cConta = d.FieldIndex(L("CONTA")),
              cAnterior = d.FieldIndex(L("EHSALDOANTERIOR"));
    for (int i = 0; i < d.RecordCount(); ++i) {
        const auto txt = [&](int c) { return nTextoRelatorio(d.ValueAt(i, c)); };
        TnLinhaRelatorio l;
        l.Celulas = {txt(cData), txt(cAcerto), txt(cHist), txt(cValor), txt(cSaldo), txt(cOrigem)};
        // A heading has no date, so its text is put in the first cell, where the date would be.
        l.Titulo = nValor::IsNull(d.ValueAt(i, cConta));
        l.Celulas[0] = l.Titulo ? txt(cHist) : l.Celulas[0];
        // The flag was not set on headings, and an unset value reads as false.
        l.Negrito = d.ValueAt(i, cAnterior).toBool();
        linhas << l;
    }
    // The columns must stay in the order of Celulas above. Their widths add up to 100, so widening
    // one means narrowing another to keep that total.
    return nRelatorioTabela(L("Razão de Contas Contábeis"), {nPeriodoRelatorio(FDataInicial, FDataFinal)},
                            {{L("Data"), false, 11},
                             {L("Transação"), true, 9},
                             {L("Histórico"), false, 46},
                             {L("Valor"), true, 14},
                             {L("Saldo"), true, 14},
                             {L("Origem"), false, 6}},
                            linhas);
}

void TnFprDPConsultaConta::ImprimirRelatorio()
{
    // The document is built from the lines already in the grid, without running the queries again.
    // The period and lists passed along are the ones ValidarDado last stored.
    nMostrarConsulta(Documento(), L("nFprRRRazaoGrafico"), FDataInicial, FDataFinal, FCodigoEscrit,
                     {{L("pOrigemDados"), FOrigemDados}, {L("pConta"), FCodigoConta}});
}

KALVO_REGISTER_CLASS(TnFprDPConsultaConta);
