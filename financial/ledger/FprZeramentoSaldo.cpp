// The zeroing entries are cash entries of origin 8 written through TnContas, which numbers them and moves the
// daily balances in the same write; the cancellation (FprDPCancelarZeramentoSaldo) takes them out the same way.
#include "financial/ledger/FprZeramentoSaldo.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/Contas.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/ConclusaoAnteriores.h"
#include "framework/modules/FormModel.h"
#include "framework/modules/MsgTree.h"

#include <QRegularExpression>

namespace
{
const int kOrigemZeramento = 8;
// The fields that only the automatic entry uses; ConfigurarCampo makes them required and editable
// together, according to GERALCTOAUTO.
const char *const kResultado[] = {"CODIGOCONTALUCRO", "CODIGOHISTCONLUCRO", "CODIGOCONTAPREJU", "CODIGOHISTCONPREJU"};

// `texto` with every [NOMCON] and [CLACON] (any letter case) replaced.
QString Macros(QString texto, const QString &nome, const QString &classif)
{
    // With name Caixa and classification 1.1, "Zer. [NOMCON] ([clacon])" becomes "Zer. Caixa
    // (1.1)". The name goes in first, so a [CLACON] inside it would be replaced as well.
    texto.replace(QRegularExpression(L("\\[NOMCON\\]"), QRegularExpression::CaseInsensitiveOption), nome);
    texto.replace(QRegularExpression(L("\\[CLACON\\]"), QRegularExpression::CaseInsensitiveOption), classif);
    return texto;
}
} // namespace

// ---------------------------------------------------------------- configuration

TnRecursoDM TnFprDMCfgZeramento::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCFGZERAMENTO");
    r.Caption = L("Configuração");
    r.DefAdic.Ordem = L("CODIGOZERAMENTO");
    r.Menu({7, 51}, L("05 Utilitários\\03 -Zeramento"), L("Configuração dos Zeramentos Contábeis"), 5);
    r.Campo(L("CODIGOZERAMENTO")).Requerido().Oculto().AutoIncrementar();
    // Shared by the account fields so they all get the same dictionary entry and lookup; only the
    // name, label, hint and whether it is required differ.
    const auto conta = [&r](const char *campo, const char *label, const char *hint, bool requerido) {
        TnCampoRecurso &c = r.Campo(L(campo)).Label(L(label)).Requerido(requerido);
        c.Dicionario(L("CODIGOCONTA")).Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA"));
        c.Definicao.Hint = L(hint);
    };
    const auto historico = [&r](const char *campo, const char *label, const char *hint, bool requerido) {
        TnCampoRecurso &c = r.Campo(L(campo)).Label(L(label)).Requerido(requerido);
        c.Lookup(L("TnMobDCHistoricoCtb"), L("CODIGOHISTCTB"), L("DESCRHISTCTB"));
        c.Definicao.Hint = L(hint);
    };
    conta("CODIGOCONTACONPART", "Conta de Contrapartida",
          "Informe o código da conta que servirá como contrapartida para os lançamentos de zeramento.", true);
    historico("CODIGOHISTCONPART", "Histórico para Contrapartida", "Informe o código do histórico para contrapartida",
              true);
    r.Campo(L("COMPLHISTCONPART")).Label(L("Complemento para Contrapartida")).Definicao.Hint =
        L("Informe o complemento para a contrapartida");
    historico("CODIGOHISTCONREST", "Histórico para Conta Resultado",
              "Informe o código do histórico para conta de resultado", true);
    r.Campo(L("COMPLHISTCONREST")).Label(L("Complemento para Conta Resultado")).Definicao.Hint =
        L("Informe o complemento para a conta de resultado");
    // Each group starts at "Não", so a new configuration zeroes nothing until someone chooses a
    // group, and the run answers such a configuration with a warning.
    for (int n = 1; n <= 9; ++n)
        r.Campo(L("ZERAGRUPO%1").arg(n))
            .Label(L("Zerar Grupo %1").arg(n))
            .Requerido()
            .Padrao(L("0"))
            .Combo({L("Sim=1"), L("Não=0")});
    r.Campo(L("GERALCTOAUTO"))
        .Label(L("Gerar Lançamento Automático"))
        .Requerido()
        .Padrao(L("0"))
        .Combo({L("Sim=1"), L("Não=0")})
        .Separador(L("Lançamento Automático"));
    // The profit and loss fields are declared optional here because they matter only with the
    // automatic entry; ConfigurarCampo turns the requirement on and off as GERALCTOAUTO changes.
    conta("CODIGOCONTALUCRO", "Conta de Lucro", "Informe o código da conta de lucro para os lançamentos de zeramento.",
          false);
    historico("CODIGOHISTCONLUCRO", "Histórico para lucro", "Informe o código do histórico para lucro", false);
    conta("CODIGOCONTAPREJU", "Conta de Prejuízo",
          "Informe o código da conta de prejuízo para os lançamentos de zeramento.", false);
    historico("CODIGOHISTCONPREJU", "Histórico para Prejuízo", "Informe o código do histórico para prejuízo", false);
    return r;
}

// The list has nine items in every case, with group n at position n - 1, so callers index it
// without checking its size.
QList<int> TnFprDMCfgZeramento::TiposGrupos()
{
    QList<int> tipos;
    QStringList cols;
    for (int n = 1; n <= 9; ++n)
        cols << L("TIPOGRUPO%1").arg(n);
    auto ds = Nutildb::AbrirSQL(L("select ") + cols.join(L(", ")) + L(" from FPRCFGCONTA"));
    ds->First();
    // A missing configuration row or a null column counts as kind 3, which leaves that group open
    // to zeroing instead of locking it.
    for (int n = 0; n < 9; ++n)
        tipos << (ds->Eof() || ds->Fields(n)->IsNull() ? 3 : ds->Fields(n)->AsInteger());
    return tipos;
}

void TnFprDMCfgZeramento::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // One configuration serves every office: a second row is never added and the one there is never deleted.
    // While there is none the form still offers to add it, or nothing could ever be zeroed.
    const bool existe = nDMSQLDataSet::PegarTemRegistro(L("FPRCFGZERAMENTO"), QString(), {}, &Conexao());
    QList<TnAcaoForm> fora{TnAcaoForm::Excluir};
    if (existe)
        fora << TnAcaoForm::Incluir;
    form.ConfigurarActionForm(fora, 1);
    const QList<int> tipos = TiposGrupos();
    // Groups of another kind are locked in the form; ConfigurarAutoValor puts their flags at 0 on
    // a new row, since the user cannot change them here.
    for (int n = 1; n <= 9; ++n)
        EdEnabledField(L("ZERAGRUPO%1").arg(n), tipos[n - 1] == 3);
}

void TnFprDMCfgZeramento::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // A null sender stands for no particular field and goes on; a change in a field other than
    // GERALCTOAUTO cannot affect the rule below. An inactive dataset is left alone because the
    // value could not be read.
    if (nClientDataSet()->State() == dsInactive ||
        (sender && sender->FieldName().compare(L("GERALCTOAUTO"), Qt::CaseInsensitive) != 0))
        return;
    // Blank and "0" both mean off, so a row whose flag is not filled in yet does not demand the
    // accounts.
    const bool automatico = Campo(L("GERALCTOAUTO"))->AsString().trimmed() != L("0") &&
                            !Campo(L("GERALCTOAUTO"))->AsString().trimmed().isEmpty();
    for (const char *c : kResultado) {
        // The requirement is set on the data field even when there is no form; the controls are
        // touched only when one exists.
        Campo(L(c))->SetRequired(automatico);
        if (Form()) {
            EdEnabledField(L(c), automatico);
            EdRequiredField(L(c), automatico);
        }
    }
}

void TnFprDMCfgZeramento::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    // Applies only while inserting, so opening or editing a stored configuration does not rewrite
    // its flags.
    if (nClientDataSet()->State() != dsInsert)
        return;
    // Only the income-statement groups can be zeroed.
    const QList<int> tipos = TiposGrupos();
    for (int n = 1; n <= 9; ++n)
        if (tipos[n - 1] != 3)
            Campo(L("ZERAGRUPO%1").arg(n))->SetAsString(L("0"));
}

KALVO_REGISTER_CLASS(TnFprDMCfgZeramento);

// ---------------------------------------------------------------- zeroing

void TnFprDPZeramentoSaldo::GerarPrincAction(TnActionList &list, int host)
{
    if (nRamoAtende({7, 51}, host))
        nNovaActionClasse(list, L("TnFprDPZeramentoSaldo"), L("05 Utilitários\\03 Zeramento"),
                          L("Zeramento dos Saldos Contábeis"), 10);
}

QString TnFprDPZeramentoSaldo::PegarVerificaSelecao()
{
    return PegarProduto() == 2 ? L("CodigoEscrit") : QString();
}

void TnFprDPZeramentoSaldo::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Zeramento dos Saldos Contábeis"));
    // The aliases are the link between the parameter screen and ValidarDado, which reads each
    // value back by the same name.
    p.Add({.Alias = L("pCodigoEscrit"),
           .Caption = L("Escritório"),
           .Position = 0,
           .Requerid = true,
           .Dicionario = L("CodigoEscrit")});
    p.Add({.Alias = L("pDataBase"),
           .Caption = L("Data Base"),
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .Hint = L("Informe a data do zeramento.")});
    p.Add({.Alias = L("pComplemento"),
           .Caption = L("Complemento para histórico"),
           .Position = 2,
           .Hint = L("Informe um complemento para o histórico dos lançamentos de transferência")});
    SetMsgTreeExibir(true);
}

void TnFprDPZeramentoSaldo::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // Stops the user before any parameter is filled in. ValidarDado tests again with a stricter
    // query, which also needs the counterpart account to exist in FPRCONTA.
    if (!nDMSQLDataSet::PegarTemRegistro(L("FPRCFGZERAMENTO"), QString(), {}))
        throw EnException(L("É necessário fazer a configuração do zeramento.\r\nAcesse: Configurações \\ Zeramento / "
                            "Configuração"));
}

void TnFprDPZeramentoSaldo::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Both results are reset first, so that an early return or an exception below leaves Executar
    // with nothing to write and no count from a previous run.
    FSeguir = false;
    FJaGravados = 0;
    // The answer is the position of the button, so 0 is "Sim" and anything else ends the
    // validation with FSeguir still false.
    if (Ndialogs::nMessageDlg(L("Deseja continuar com o zeramento para esta Data Base?"), mtInformation,
                              {L("Sim"), L("Não")}) != 0)
        return;
    FDataBase = Param(L("pDataBase")).GetAsDate();
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsInteger();
    // Looks for entries of origin 8 on exactly this date and office. One is enough to refuse the
    // run, and the count is kept because Executar and TextoConclusao report it.
    FJaGravados = nDMSQLDataSet::PegarValorCampo(L("FPRCAIXA"), L("count(*)"),
                                                 L("ORIGEMLCTOCAIXA = ? and CODIGOESCRIT = ? and DATACAIXA = ?"),
                                                 {kOrigemZeramento, FCodigoEscrit, FDataBase})
                      .toInt();
    if (FJaGravados > 0) {
        MsgTree(tmAviso, L("Não houve lançamentos para o zeramento. Verifique se o zeramento já foi realizado."));
        return;
    }
    // The join brings the counterpart's classification along; should there be several rows, the
    // one with the lowest CODIGOZERAMENTO is used, here and in Executar.
    auto cfg = Nutildb::AbrirSQL(L("select CG.*, CO.CLASSIFCONTA CLASSIFCONP from FPRCFGZERAMENTO CG join FPRCONTA CO "
                                   "on CO.CODIGOCONTA = CG.CODIGOCONTACONPART order by CG.CODIGOZERAMENTO"));
    cfg->First();
    if (cfg->Eof())
        throw EnException(L("É necessário fazer a configuração do zeramento."));
    // The group is the first character of the classification: "2.1.01" belongs to group 2.
    const QString grupoConPart = cfg->FieldByName(L("CLASSIFCONP"))->AsString().trimmed().left(1);
    QStringList grupos;
    for (int n = 1; n <= 9; ++n) {
        const bool zera = cfg->FieldByName(L("ZERAGRUPO%1").arg(n))->AsString().trimmed() == L("1");
        // The counterpart collects the opposite of every entry, so it must stay outside the groups
        // being emptied. With classification "3.9" and ZERAGRUPO3 at 1 the run is refused.
        if (zera && grupoConPart == QString::number(n))
            throw EnException(L("A conta de contrapartida não pode pertencer a um grupo que será zerado!"));
        if (zera)
            grupos << QString::number(n);
    }
    if (grupos.isEmpty()) {
        MsgTree(tmAviso, L("Não há grupos configurados para o zeramento!"));
        return;
    }
    // Groups 3 and 4 give "3;4", the filter that Executar hands to the balance module.
    FFiltroClassifGrupo = grupos.join(u';');
    FComplemento = Param(L("pComplemento")).GetAsString().trimmed();
    // Set last, once every check has passed; Executar writes nothing without it.
    FSeguir = true;
}

void TnFprDPZeramentoSaldo::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each zeroing entry is an item; those of a zeroing already made for the date count as done
    // Reported before the FSeguir test, so a run refused because of an earlier zeroing still shows
    // those entries.
    ItemGravado(FJaGravados);
    if (!FSeguir)
        return;
    // The balance module is created by its class name on the first run and kept by this object, so
    // later runs reuse it with new parameters.
    if (!FDMGeraSaldo)
        FDMGeraSaldo = CriarDMNovoAs<TnDMPowerParamGrid>(L("TnFprDPGerarSaldoContaIndividual"));
    if (!FDMGeraSaldo)
        throw EnException(L("Classe não registrada: %1").arg(L("TnFprDPGerarSaldoContaIndividual")));
    TnDMPowerParamGrid &g = *FDMGeraSaldo.get();
    g.Configurar();
    // The balances come from another parameter module, driven here as if its screen had been
    // filled in. The period starts and ends on the base date, and all values are passed as text.
    g.Param(L("pCODIGOESCRIT")).SetAsString(QString::number(FCodigoEscrit));
    g.Param(L("pDataInicial")).SetAsString(FDataBase.toString(Qt::ISODate));
    g.Param(L("pDataFinal")).SetAsString(FDataBase.toString(Qt::ISODate));
    g.Param(L("pClassifConta")).SetAsString(FFiltroClassifGrupo);
    g.Param(L("pGerarSaldoAnterior")).SetAsString(L("1"));
    g.Param(L("pQuebra")).SetAsString(L("2"));
    g.ExecutarExterno();
    TnClientDataSet &contas = g.nClientDataSet();
    // Puts the rows in account order, which is the order in which the entries are then created.
    contas.SetIndexFieldNames(L("CodigoConta"));
    if (contas.RecordCount() == 0) {
        MsgTree(tmAviso, L("Não houve lançamentos para o zeramento. "));
        return;
    }

    auto cfg = Nutildb::AbrirSQL(L("select CG.*, CO.CLASSIFCONTA CLASSIFCONP, CO.DESCRCONTA DESCRCONP from "
                                   "FPRCFGZERAMENTO CG join FPRCONTA CO on CO.CODIGOCONTA = CG.CODIGOCONTACONPART "
                                   "order by CG.CODIGOZERAMENTO"));
    cfg->First();
    // Reads from `cfg` by reference, so the query has to stay open and on its first row while `c`
    // is in use, which is until the profit or loss line.
    const auto c = [&cfg](const char *campo) { return cfg->FieldByName(L(campo)); };
    const int contaConPart = c("CODIGOCONTACONPART")->AsInteger();
    const int histConPart = c("CODIGOHISTCONPART")->AsInteger(), histConRest = c("CODIGOHISTCONREST")->AsInteger();
    // The counterpart account is the same for the whole run, so its text is resolved once. The
    // text for the zeroed accounts keeps its macros until the loop, where each account's own name
    // and classification go in.
    const QString complConPart = Macros(c("COMPLHISTCONPART")->AsString(), c("DESCRCONP")->AsString().trimmed(),
                                        c("CLASSIFCONP")->AsString().trimmed()) +
                                 L("  ") + FComplemento;
    const QString complConRest = c("COMPLHISTCONREST")->AsString();
    const bool automatico = c("GERALCTOAUTO")->AsString().trimmed() == L("1");

    TnContas lista;
    // Adds one entry and hands its ownership to `lista`. The amount is stored without sign and the
    // direction travels only in `natureza`, so callers may pass a negative balance. The complement
    // is cut at 300 characters.
    const auto linha = [&](int conta, int historico, const QString &complemento, const Decimal &valor, int natureza) {
        auto l = std::make_unique<TConta>();
        l->CodigoEscrit = FCodigoEscrit;
        l->CodigoConta = conta;
        l->CodigoHistorico = historico;
        l->Observacao = complemento.left(300);
        l->ValorConta = valor.Abs();
        l->TipoMovimento = natureza;
        l->Operacao = 1;
        lista.AddConta(std::move(l));
    };
    ConfigurarProgressoTotal(0, contas.RecordCount(), L("Zeramento dos Saldos..."));
    Decimal total;
    for (contas.First(); !contas.Eof(); contas.Next()) {
        // Advances before the rows that are skipped, because the total was set to the full number
        // of rows.
        IncProgressoTotal();
        if (contas.FieldByName(L("TipoConta"))->AsString().trimmed() == L("S"))
            continue;
        const Decimal saldo = contas.FieldByName(L("Saldo"))->AsDecimal();
        if (saldo.IsZero())
            continue;
        const bool credora = contas.FieldByName(L("NaturSaldo"))->AsInteger() == -1;
        // The entry goes against the balance. A credit account (NaturSaldo -1) with 100 gets 1 and
        // with -100 gets -1; any other account with 100 gets -1 and with -100 gets 1.
        const int natureza = credora ? (saldo.Sign() >= 0 ? 1 : -1) : (saldo.Sign() >= 0 ? -1 : 1);
        linha(contas.FieldByName(L("CodigoConta"))->AsInteger(), histConRest,
              Macros(complConRest, contas.FieldByName(L("DescrConta"))->AsString().trimmed(),
                     contas.FieldByName(L("ClassifConta"))->AsString().trimmed()) +
                  L("  ") + FComplemento,
              saldo, natureza);
        // The same amount in the opposite direction, so each pair balances by itself.
        linha(contaConPart, histConPart, complConPart, saldo, -natureza);
        // Sums the zeroed accounts with the sign of their entries: a credit account with 1000 adds
        // 1000 and a debit account with 700 takes 700 away, leaving 300.
        total += saldo.Abs() * Decimal(natureza);
    }
    total = Nutil::RoundValor(total, 2);
    // In that example the counterpart has received -1000 and +700, that is -300, and this line of
    // +300 brings it back to zero. It is written whether or not the automatic entry is on.
    linha(contaConPart, histConPart, complConPart, total, total.Sign() >= 0 ? 1 : -1);
    // The other side of the closing line. A total of 300 puts 300 in the profit account with -1; a
    // total of -200 puts 200 in the loss account with 1. Zero counts as profit.
    if (automatico) {
        if (total.Sign() >= 0)
            linha(c("CODIGOCONTALUCRO")->AsInteger(), c("CODIGOHISTCONLUCRO")->AsInteger(), FComplemento, total, -1);
        else
            linha(c("CODIGOCONTAPREJU")->AsInteger(), c("CODIGOHISTCONPREJU")->AsInteger(), FComplemento, total, 1);
    }
    // Two accounts with a balance give four lines, plus the closing one, plus the profit or loss
    // line when automatic: six entries, or five without it.
    const int n = lista.Count();
    // All entries are saved together under the base date and origin 8, the same pair ValidarDado
    // searches for to refuse a second zeroing.
    lista.SalvarNoDB(FDataBase, kOrigemZeramento);
    ItemGravado(n);
    MsgTree(tmSucesso, L("Zeramento com sucesso! Foram criados %1 lançamentos automáticos.").arg(n));
}

QString TnFprDPZeramentoSaldo::TextoConclusao(const TnResultadoExecucao &r) const
{
    // The earlier entries are passed along so that the closing text can tell a run that wrote
    // nothing new from one that did.
    return nConclusaoComAnteriores(TnDMPowerParam::TextoConclusao(r), r, FJaGravados, L("nenhum lançamento novo"));
}

KALVO_REGISTER_CLASS(TnFprDPZeramentoSaldo);
