// Opening balances of an office: each is one cash entry of origin 9 written through TnContas, so the entry and the
// daily balance it moves are one write. A row is marked done only after that write succeeded.
#include "financial/ledger/FprDPImplantarSaldo.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/Contas.h"
#include "framework/modules/DMClientDataSet.h"

#include <QSet>

namespace
{
const char *const kCodigo = "Codigo";
const char *const kTipo = "Tipo";
const char *const kClassif = "Classificacao";
const char *const kDescricao = "Descricao";
const char *const kMoeda = "CodigoMoeda";
const char *const kNomeMoeda = "DesrMoeda";
const char *const kSaldo = "SaldoIncial";
const char *const kNatureza = "TipoMovimento";
const char *const kAlter = "TipoAlter";
const char *const kBanco = "DadoBanco";
const char *const kCaixa = "CodigoCaixa";
const int kOrigemImplantacao = 9;

// A balance as typed: "1.250,40" (comma decimal, points grouping) or "500.00" (a point as the decimal separator).
QVariant SaldoDigitado(const QString &texto)
{
    QString t = texto.trimmed();
    t.remove(u' ');
    if (t.isEmpty())
        return {};
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    return QVariant::fromValue(Decimal::Parse(t));
}
} // namespace

void TnFprDPImplantarSaldo::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.categoria = L("05 Utilitários\\");
    m.caption = L("Implantar Saldos");
    m.atalho = L("Shift+Alt+S");
    m.index = 3;
    m.separador = true;
    d.Menus = {m};
    nGerarActionsRecurso(list, host, L("TnFprDPImplantarSaldo"), d, QString());
}

void TnFprDPImplantarSaldo::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetActionGravar(true);
    SetActionCancelar(true);
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Implantar Saldos"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Requerid = true, .Dicionario = L("CodigoEscrit")});
    p.Add({.Alias = L("pDataInicioUtilFpr"),
           .Caption = L("Data Implantação"),
           .Dicionario = L("DICDATA"),
           .Hint = L("Data de inicio da utilização do módulo financeiro."),
           .Enabled = false});

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnIntegerField>(L(kCodigo))->SetDisplayLabel(L("Conta"));
    ds.AddField<TnStringField>(L(kTipo), 2)->SetDisplayLabel(L("S/A"));
    ds.AddField<TnStringField>(L(kClassif), 100)->SetVisible(false);
    ds.AddField<TnStringField>(L(kDescricao), 200)->SetDisplayLabel(L("Classificação / Descrição"));
    ds.AddField<TnIntegerField>(L(kMoeda))->SetVisible(false);
    ds.AddField<TnStringField>(L(kNomeMoeda), 40)->SetDisplayLabel(L("Moeda"));
    TnField *saldo = ds.AddField<TnFMTBCDField>(L(kSaldo), 2, 18);
    saldo->SetDisplayLabel(L("Saldo Inicial"));
    saldo->SetDisplayFormat(L("#,##0.00"));
    TnField *natureza = ds.AddField<TnSmallIntField>(L(kNatureza));
    natureza->SetDisplayLabel(L("Natureza Saldo"));
    natureza->Definicao().TipoControle = ntcComboBox;
    natureza->Definicao().NomesValores = {L("Débito=1"), L("Crédito=-1")};
    for (const char *c : {kAlter, kBanco, kCaixa})
        ds.AddField<TnIntegerField>(L(c))->SetVisible(false);
    ds.CreateDataSet();
    // Rows with a pending change in green; synthetic rows on grey.
    AdicionarGrade({.Nome = L("grdContas"),
                    .DataSet = &ds,
                    .Colunas = {L(kCodigo), L(kTipo), L(kDescricao), L(kNomeMoeda), L(kSaldo), L(kNatureza)},
                    .Editaveis = {L(kSaldo), L(kNatureza)},
                    .OnAlterarCelula = [this](int linha, const QString &campo,
                                              const QString &texto) { AlterarCelula(linha, campo, texto); },
                    .OnTecla =
                        [this](int linha, int tecla, int modificadores) {
                            if (tecla != Qt::Key_Delete || modificadores != 0 || linha < 0)
                                return false;
                            RemoverSaldo(linha);
                            return true;
                        },
                    .CorLinha =
                        [this](int linha) {
                            if (Pendente(linha))
                                return 0x90EE90;
                            const TnClientDataSet &d = nClientDataSet();
                            return d.ValueAt(linha, d.FieldIndex(L(kTipo))).toString() == L("S") ? 14342874 : 0;
                        }});
}

void TnFprDPImplantarSaldo::LerDataImplantacao()
{
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const QVariant inicio = nDMSQLDataSet::PegarValorCampo(L("FPRCFGFINANCEIRO"), L("DATAINICIOUTILFPR"),
                                                           L("CODIGOESCRIT = ?"), {FCodigoEscrit});
    if (nValor::IsNull(inicio))
        throw EnException(
            L("É necessário fazer a configuração da empresa.\nAcesse: Configurações / Gerais da Empresa"));
    FDataImplantacao = nValor::AsDate(inicio, L("DATAINICIOUTILFPR")).addDays(-1);
    Param(L("pDataInicioUtilFpr")).SetAsDate(FDataImplantacao);
}

int TnFprDPImplantarSaldo::NaturezaPadrao(const QString &classif) const
{
    if (classif.isEmpty() || !classif.at(0).isDigit() || classif.at(0) == u'0')
        return 0;
    return FNatureza[classif.at(0).digitValue()];
}

void TnFprDPImplantarSaldo::Executar()
{
    TnDMPowerParamTab::Executar();
    LerDataImplantacao();
    {
        auto cfg = Nutildb::AbrirSQL(L("select NATURGRUPO1, NATURGRUPO2, NATURGRUPO3, NATURGRUPO4, NATURGRUPO5, "
                                       "NATURGRUPO6, NATURGRUPO7, NATURGRUPO8, NATURGRUPO9 from FPRCFGCONTA"));
        cfg->First();
        for (int g = 1; g <= 9; ++g)
            FNatureza[g] = cfg->Eof() ? 0 : cfg->Fields(g - 1)->AsInteger();
    }
    TnClientDataSet &ds = nClientDataSet();
    if (ds.State() != dsBrowse)
        ds.Cancel();
    ds.EmptyDataSet();
    auto caixa = Nutildb::AbrirSQL(L("select CODIGOCAIXA, CODIGOCONTA, VALORCAIXA, TIPOMOVCAIXA from FPRCAIXA where "
                                     "CODIGOESCRIT = ? and DATACAIXA = ? and ORIGEMLCTOCAIXA = ? order by CODIGOCONTA"),
                                   {FCodigoEscrit, FDataImplantacao, kOrigemImplantacao});
    QHash<int, int> linhaCaixa;
    for (caixa->First(); !caixa->Eof(); caixa->Next())
        linhaCaixa.insert(caixa->Fields(1)->AsInteger(), caixa->RecNo());
    auto contas = Nutildb::AbrirSQL(L("select CO.CODIGOCONTA, CO.CLASSIFCONTA, CO.DESCRCONTA, CO.TIPOCONTA, "
                                      "MO.CODIGOMOEDA, MO.NOMEMOEDA from FPRCONTA CO left join FPRMOEDA MO on "
                                      "MO.CODIGOMOEDA = CO.CODIGOMOEDA and CO.MODALIDADECONTA = 5 order by "
                                      "CO.CLASSIFCONTA, CO.CODIGOCONTA"));
    for (contas->First(); !contas->Eof(); contas->Next()) {
        const int conta = contas->Fields(0)->AsInteger();
        const QString classif = contas->Fields(1)->AsString().trimmed();
        const bool sintetica = contas->Fields(3)->AsInteger() == 1;
        QVariant saldo, natureza = sintetica ? QVariant() : QVariant(NaturezaPadrao(classif)), codigoCaixa;
        int banco = 0;
        if (linhaCaixa.contains(conta)) {
            caixa->SetRecNo(linhaCaixa.value(conta));
            banco = 1;
            saldo = caixa->Fields(2)->Value();
            natureza = caixa->Fields(3)->AsInteger();
            codigoCaixa = caixa->Fields(0)->AsInteger();
        }
        ds.AppendRow({conta, QVariant(sintetica ? L("S") : QString()), classif,
                      QString(classif + L("     ") + contas->Fields(2)->AsString()),
                      contas->Fields(4)->IsNull() ? 0 : contas->Fields(4)->AsInteger(), contas->Fields(5)->AsString(),
                      saldo, natureza, 0, banco, codigoCaixa});
    }
    ds.First();
    FAlterado = false;
    NotificarGrades();
}

bool TnFprDPImplantarSaldo::Pendente(int linha) const
{
    const TnClientDataSet &ds = nClientDataSet();
    return linha >= 0 && linha < ds.RecordCount() && ds.ValueAt(linha, ds.FieldIndex(L(kAlter))).toInt() > 0;
}

// The pending change of a row from what it holds now against what is stored.
void TnFprDPImplantarSaldo::Decidir(int linha)
{
    TnClientDataSet &ds = nClientDataSet();
    ds.SetRecNo(linha + 1);
    const bool banco = ds.FieldByName(L(kBanco))->AsInteger() == 1;
    const QVariant v = ds.FieldByName(L(kSaldo))->Value();
    const bool comSaldo = !nValor::IsNull(v) && !nValor::AsDecimal(v, L(kSaldo)).IsZero();
    const int natureza = ds.FieldByName(L(kNatureza))->AsInteger();
    int alter = 0;
    if (!banco && natureza != 0 && comSaldo)
        alter = 1;
    else if (banco && !comSaldo)
        alter = 3;
    else if (banco)
        alter = 2;
    ds.Edit();
    ds.FieldByName(L(kAlter))->SetValue(alter);
    ds.Post();
    FAlterado = false;
    for (int r = 0; r < ds.RecordCount() && !FAlterado; ++r)
        FAlterado = Pendente(r);
}

void TnFprDPImplantarSaldo::AlterarCelula(int linha, const QString &campo, const QString &texto)
{
    TnClientDataSet &ds = nClientDataSet();
    ds.SetRecNo(linha + 1);
    if (ds.FieldByName(L(kTipo))->AsString() == L("S"))
        throw EnException(L("Não é permitido inserir saldo inicial em contas sintéticas!"));
    const QVariant valor = campo.compare(L(kSaldo), Qt::CaseInsensitive) == 0 ? SaldoDigitado(texto)
                           : texto.trimmed().isEmpty()                        ? QVariant()
                                                                              : QVariant(texto.trimmed().toInt());
    ds.Edit();
    try {
        ds.FieldByName(campo)->SetValue(valor);
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
    Decidir(linha);
}

void TnFprDPImplantarSaldo::RemoverSaldo(int linha)
{
    TnClientDataSet &ds = nClientDataSet();
    ds.SetRecNo(linha + 1);
    if (ds.FieldByName(L(kTipo))->AsString() == L("S") || ds.FieldByName(L(kSaldo))->IsNull())
        return;
    if (Ndialogs::nMessageDlg(L("Deseja remover o saldo inicial?"), mtConfirmation, {L("Sim"), L("Não")}) != 0)
        return;
    ds.Edit();
    ds.FieldByName(L(kSaldo))->SetValue(QVariant());
    const int padrao = NaturezaPadrao(ds.FieldByName(L(kClassif))->AsString());
    ds.FieldByName(L(kNatureza))->SetValue(padrao == 0 ? QVariant() : QVariant(padrao));
    ds.Post();
    Decidir(linha);
}

void TnFprDPImplantarSaldo::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    LerDataImplantacao();
    if (!MsgTreeCompartilhada())
        GetMsgTreeLista()->Limpar();
    TnClientDataSet &ds = nClientDataSet();
    QSet<int> cotadas;
    {
        auto ct = Nutildb::AbrirSQL(L("select CODIGOMOEDA from FPRCOTACAO where DATACOTACAO = ?"), {FDataImplantacao});
        for (ct->First(); !ct->Eof(); ct->Next())
            cotadas.insert(ct->Fields(0)->AsInteger());
    }
    QStringList contasSemCotacao, moedasSemCotacao;
    TnContas lista;
    QList<int> linhas; // the grid row of each line of the list
    for (int r = 0; r < ds.RecordCount(); ++r) {
        ds.SetRecNo(r + 1);
        const int alter = ds.FieldByName(L(kAlter))->AsInteger();
        if (alter <= 0 || ds.FieldByName(L(kTipo))->AsString() == L("S"))
            continue;
        const int moeda = ds.FieldByName(L(kMoeda))->AsInteger();
        if (moeda != 0 && !cotadas.contains(moeda)) {
            contasSemCotacao << ds.FieldByName(L(kCodigo))->AsString();
            const QString m = QString::number(moeda) + L(" - ") + ds.FieldByName(L(kNomeMoeda))->AsString();
            if (!moedasSemCotacao.contains(m))
                moedasSemCotacao << m;
            continue;
        }
        auto c = std::make_unique<TConta>();
        c->CodigoEscrit = FCodigoEscrit;
        c->CodigoConta = ds.FieldByName(L(kCodigo))->AsInteger();
        c->Operacao = alter;
        c->CodigoCaixa = ds.FieldByName(L(kCaixa))->AsInteger();
        if (alter != 3) {
            c->ValorConta = nValor::AsDecimal(ds.FieldByName(L(kSaldo))->Value(), L(kSaldo));
            c->TipoMovimento = ds.FieldByName(L(kNatureza))->AsInteger() < 0 ? -1 : 1;
            c->Observacao = L("Implantação de Saldo");
        }
        lista.AddConta(std::move(c));
        linhas << r;
    }
    // Written first; the rows follow only what was written.
    std::vector<std::pair<int, int>> feitos; // row, operation
    for (int i = 0; i < lista.Count(); ++i)
        feitos.emplace_back(linhas.at(i), lista.Conta(i).Operacao);
    std::vector<int> codigos;
    if (lista.Count() > 0) {
        lista.SalvarNoDB(FDataImplantacao, kOrigemImplantacao);
        // Deleted lines have left the list; the others keep their order.
        for (int i = 0; i < lista.Count(); ++i)
            codigos.push_back(lista.Conta(i).CodigoCaixa);
    }
    std::size_t k = 0;
    for (const auto &[r, operacao] : feitos) {
        ds.SetRecNo(r + 1);
        ds.Edit();
        ds.FieldByName(L(kBanco))->SetValue(operacao == 3 ? 0 : 1);
        ds.FieldByName(L(kCaixa))->SetValue(operacao == 3 ? QVariant() : QVariant(codigos.at(k++)));
        ds.FieldByName(L(kAlter))->SetValue(0);
        ds.Post();
    }
    FAlterado = !contasSemCotacao.isEmpty();
    if (FAlterado)
        MsgTree(tmAviso, L("Erro nos lançamentos das contas: ") + contasSemCotacao.join(L("; ")) +
                             L("\nNão há cotações na data ") + FDataImplantacao.toString(L("dd/MM/yyyy")) +
                             L(" para as moedas: ") + moedasSemCotacao.join(L("; ")) +
                             L("\nFavor cadastrar, acesse o menu: Cadastros \\ Tabelas / Cotações da Moedas"));
    NotificarGrades();
}

void TnFprDPImplantarSaldo::actCancelarExecute()
{
    TnDMPowerParamTab::actCancelarExecute();
    Executar();
}

KALVO_REGISTER_CLASS(TnFprDPImplantarSaldo);
