// Reconciliation rules (FPRCBCOMPLEMENTO) and what each covers: cash-entry histories (FPRCBCOMPLEMENTOCX) and
// statement descriptions (FPRCBCOMPLEMENTOEX).
#include "financial/reconciliation/FprDMFPRCBCOMPLEMENTO.h"

#include "financial/ledger/FprDMTabelaCtb.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/FormModel.h"

namespace
{
// The backslash splits the path into two menu levels. The entries of this unit share it, so a
// change here moves them together.
const QString kCategoria = QStringLiteral("01 Cadastros\\50 Conciliação Bancária");
const QString kCaptionRegra = QStringLiteral("Ligações Caixa/Extrato para Conciliação");
// Each choice is written as shown text, an equals sign and the stored value: picking "Gerar
// Lançamento no Caixa" stores 2. Texts can be reworded freely, but a changed number gives rules
// already saved another meaning.
const QStringList kTiposConciliacao{L("Conciliar com Lançamentos do Caixa=1"), L("Gerar Lançamento no Caixa=2")};
const QStringList kSimNao{L("Não=0"), L("Sim=1")};
const QStringList kStatusCheque{L("Recebido=1"),      L("Compensado=2"), L("Devolvido=3"),
                                L("Reapresentado=4"), L("Repassado=5"),  L("Emitido=6")};
const QStringList kAvaliarDescr{L("Igual=1"), L("Começa com=2"), L("Contém=3")};
const QStringList kMacros{L("Número do Documento [NUMDOC]"), L("Descrição Bancária [DESBAN]")};
// The yes of the yes/no list, as TIPOCHEQUE stores it.
const QString kSim = QStringLiteral("1");

// Shared by the rule and by its cash links. It works on a field the caller has already created, so
// the caller decides whether it is required: RecursoCx marks it so, while RecursoRegra leaves that
// to AplicarRegras.
void CampoHistorico(TnCampoRecurso &c)
{
    c.Label(L("Histórico"))
        .Dicionario(L("CODIGOHISTCTBFPR"))
        .Lookup(L("TnMobDCHistoricoCtb"), L("CODIGOHISTCTB"), L("DESCRHISTCTB"));
}

// Field definitions common to the edit module and the query module, so both show the same columns.
// History, complement, account and cheque status are not marked required here because that depends
// on the values of the current record.
TnRecursoDM RecursoRegra()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCBCOMPLEMENTO");
    r.Caption = kCaptionRegra;
    r.DefAdic.Ordem = L("CODIGOCOMPLEMENTO");
    r.Campo(L("CODIGOCOMPLEMENTO")).Label(L("Código")).Dicionario(L("CODIGOCOMPLEMENTO")).Requerido().AutoIncrementar();
    r.Campo(L("TIPOCONCILIACAO")).Label(L("Tipo Conciliação")).Requerido().Combo(kTiposConciliacao).Definicao.Hint =
        L("Conciliar com lançamentos do caixa ou gerar o lançamento no caixa a partir do extrato");
    CampoHistorico(r.Campo(L("CODIGOHISTCTB")));
    r.Campo(L("COMPLHISTCTB")).Label(L("Complemento")).Controle(ntcHistorio).Definicao.Hint =
        L("Complemento do histórico; F6 insere as macros do documento e da descrição bancária");
    r.Campo(L("CODIGOCONTACPART"))
        .Label(L("Conta Contrapartida"))
        .Dicionario(L("CODIGOCONTA"))
        .Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA"));
    // The default agrees with the one in the table declaration. A new rule thus starts with the
    // cheque option on, which makes STATUSCHEQUE required until the user picks "Não".
    r.Campo(L("TIPOCHEQUE")).Label(L("Complemento Cheque")).Requerido().Padrao(L("1")).Combo(kSimNao);
    r.Campo(L("STATUSCHEQUE")).Label(L("Status Cheque")).Dicionario(L("STATUSCHEQUE")).Combo(kStatusCheque);
    return r;
}

TnRecursoDM RecursoCx()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCBCOMPLEMENTOCX");
    r.Caption = L("Ligação Caixa");
    r.TipoForm = ntfCadGrid;
    r.DefAdic.Ordem = L("CODIGOCOMPLEMENTO, CODIGOHISTCTB");
    // Hidden because the link is edited as a detail of its rule, joined to it by this same field.
    r.Campo(L("CODIGOCOMPLEMENTO")).Label(L("Ligação")).Requerido().Oculto();
    CampoHistorico(r.Campo(L("CODIGOHISTCTB")).Requerido());
    return r;
}

TnRecursoDM RecursoEx()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCBCOMPLEMENTOEX");
    r.Caption = L("Ligação Extrato");
    r.TipoForm = ntfCadGrid;
    r.DefAdic.Ordem = L("CODIGOCOMPLEMENTO, CODIGOEXTRATO");
    r.Campo(L("CODIGOCOMPLEMENTO")).Label(L("Ligação")).Requerido().Oculto();
    r.Campo(L("CODIGOEXTRATO"))
        .Label(L("Descrição Bancária"))
        .Dicionario(L("CODIGOEXTRATO"))
        .Requerido()
        .Lookup(L("TnFprDCFPRCBEXTRATO"), L("CODIGOEXTRATO"), L("DESCREXTRATO"));
    r.Campo(L("AVALIARDESCR")).Label(L("Avaliar Descrição")).Requerido().Padrao(L("1")).Combo(kAvaliarDescr);
    return r;
}

// Turns a field definition into a read-only style grid that names its edit module in cadastro. The
// resource is taken by value, so the caller's copy stays as it was. The index list must not be
// empty: its first entry supplies the order caption.
TnRecursoDM Consulta(TnRecursoDM r, const QString &cadastro, const QString &caption, int indice,
                     const QList<TnIndiceRecurso> &indices)
{
    r.TipoForm = ntfConGrid;
    r.CadCons = cadastro;
    r.OrdemCaption = indices.first().nome;
    r.nLogChanges = false;
    r.Indexs = indices;
    r.Menu({7, 51}, kCategoria, caption, indice);
    // last() is the entry the Menu call just above added, so this line has to come after it.
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}
} // namespace

// ---------------------------------------------------------------- rules

TnRecursoDM TnFprDMFPRCBCOMPLEMENTO::Recurso()
{
    TnRecursoDM r = RecursoRegra();
    r.CadCons = L("nFprDCFPRCBCOMPLEMENTO");
    r.Menu({7, 51}, kCategoria, kCaptionRegra, 40);
    return r;
}

// Reads the description from the database by the code now in the field. It gives an empty text
// both when no history is chosen and when the code has no record, and the form header then shows
// nothing.
QString TnFprDMFPRCBCOMPLEMENTO::TextoHistorico() const
{
    const TnField *h = Campo(L("CODIGOHISTCTB"));
    if (h->IsNull())
        return QString();
    const QVariant d = nDMSQLDataSet::PegarValorCampo(L("HISTORICOCTB"), L("DESCRHISTCTB"), L("CODIGOHISTCTB = ?"),
                                                      {h->AsInteger()}, &Conexao());
    return d.isNull() ? QString() : d.toString();
}

void TnFprDMFPRCBCOMPLEMENTO::InserirMacro()
{
    // Macros make sense only where a cash entry is generated, since AplicarRegras closes the
    // complement for the other type. The null test keeps an unfilled type from being read as a
    // number.
    if (!Campo(L("TIPOCONCILIACAO"))->IsNull() && Campo(L("TIPOCONCILIACAO"))->AsInteger() == kTipoConciliacaoGeraCaixa)
        FprInserirMacroComplemento(*this, L("COMPLHISTCTB"), kMacros);
}

void TnFprDMFPRCBCOMPLEMENTO::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    form.AdicionarBotao({.Nome = L("btnMacros"),
                         .Caption = L("Macros"),
                         .Hint = L("Insere uma macro no complemento do histórico"),
                         .Atalho = L("F6"),
                         .OnClick = [this] { InserirMacro(); }});
    // The text is a function rather than a fixed string, so it is worked out from the current
    // record whenever it is called.
    form.AdicionarCabecalho({.Nome = L("lblHistorico"), .Texto = [this] {
                                 const QString h = TextoHistorico();
                                 return h.isEmpty() ? QString() : L("Histórico: %1").arg(h);
                             }});
    // The page control comes first because its index tells both details where to place their tabs.
    const int paginas = CriarPageControl();
    CriarDetalhe(L("TnFprDMFprCbComplementoCx"), L("CODIGOCOMPLEMENTO"), L("Ligação Caixa"), paginas);
    CriarDetalhe(L("TnFprDMFprCbComplementoEx"), L("CODIGOCOMPLEMENTO"), L("Ligação Extrato"), paginas);
}

// Derives from the record which fields are open and which are required. The flags cheque and tipo
// choose the groups to work on; limpar also empties the fields that become closed. Example:
// changing the type from 2 to 1 with limpar set clears history, complement and counterpart
// account, so no leftovers of the old type are saved.
void TnFprDMFPRCBCOMPLEMENTO::AplicarRegras(bool cheque, bool tipo, bool limpar)
{
    TnClientDataSet *ds = nClientDataSet();
    const bool editando = ds->State() == dsEdit || ds->State() == dsInsert;
    const auto ajustar = [&](const QString &campo, bool editavel, bool requerido) {
        TnField *f = Campo(campo);
        // The required flag is set on the field itself, with or without a form, so the rule also
        // holds when records are handled without a screen.
        f->SetRequired(requerido);
        if (Form()) {
            EdEnabledField(campo, editavel);
            EdRequiredField(campo, requerido);
        }
        // Values are cleared only while the record is being edited or inserted; merely moving
        // through records must not change them.
        if (limpar && editando && !editavel && !f->IsNull())
            f->Clear();
    };
    if (cheque) {
        const bool sim = Campo(L("TIPOCHEQUE"))->AsString() == kSim;
        ajustar(L("STATUSCHEQUE"), sim, sim);
    }
    if (tipo) {
        const TnField *t = Campo(L("TIPOCONCILIACAO"));
        // An unfilled type counts as not generating, so the three fields stay closed until a type
        // is chosen.
        const bool geraCaixa = !t->IsNull() && t->AsInteger() == kTipoConciliacaoGeraCaixa;
        ajustar(L("CODIGOHISTCTB"), geraCaixa, geraCaixa);
        // The complement is the one field of this group that is open but optional.
        ajustar(L("COMPLHISTCTB"), geraCaixa, false);
        ajustar(L("CODIGOCONTACPART"), geraCaixa, geraCaixa);
    }
}

void TnFprDMFPRCBCOMPLEMENTO::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // A null sender stands for all fields. The test comes first so that the || below never
    // dereferences it.
    const bool todos = sender == nullptr;
    const bool cheque = todos || sender->FieldName().compare(L("TIPOCHEQUE"), Qt::CaseInsensitive) == 0;
    const bool tipo = todos || sender->FieldName().compare(L("TIPOCONCILIACAO"), Qt::CaseInsensitive) == 0;
    if (cheque || tipo)
        AplicarRegras(cheque, tipo, true);
}

void TnFprDMFPRCBCOMPLEMENTO::ValidarDado()
{
    // Runs before the inherited validation so that the required flags match the current values by
    // then. Nothing is cleared, as validating should not alter data.
    AplicarRegras(true, true, false);
    TnDMClientDataSet::ValidarDado();
    const TnField *conta = Campo(L("CODIGOCONTACPART"));
    if (!conta->IsNull()) {
        const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"),
                                                             {conta->AsInteger()}, &Conexao());
        // An account that does not exist gives a null type and is refused with the same message as
        // one whose TIPOCONTA is not 2.
        if (tipo.isNull() || tipo.toInt() != 2)
            throw EnField(L("CODIGOCONTACPART"), TFprMensagens::ContaAnalitica());
    }
    const TnField *tipo = Campo(L("TIPOCONCILIACAO"));
    const TnField *codigo = Campo(L("CODIGOCOMPLEMENTO"));
    // A rule that generates cash entries may not have cash links. This stops a rule with links
    // from being switched to that type; the cash link's ValidarDado stops links from being added
    // to such a rule. Both checks are needed to keep the two tables consistent.
    if (!tipo->IsNull() && tipo->AsInteger() == kTipoConciliacaoGeraCaixa && !codigo->IsNull() &&
        nDMSQLDataSet::PegarTemRegistro(L("FPRCBCOMPLEMENTOCX"), L("CODIGOCOMPLEMENTO = ?"), {codigo->AsInteger()},
                                        &Conexao()))
        throw EnException(TFprMensagens::TipoLancamentoNaoDevePossuirItensCaixa());
}
// Registration lets the class be found by name. Modules refer to each other through strings, as in
// CadCons and CriarDetalhe, so a renamed class needs those strings changed too.
KALVO_REGISTER_CLASS(TnFprDMFPRCBCOMPLEMENTO);

TnRecursoDM TnFprDCFPRCBCOMPLEMENTO::Recurso()
{
    return Consulta(RecursoRegra(), L("nFprDMFPRCBCOMPLEMENTO"), kCaptionRegra, 40,
                    {{L("Código"), L("CODIGOCOMPLEMENTO")}});
}
KALVO_REGISTER_CLASS(TnFprDCFPRCBCOMPLEMENTO);

// ---------------------------------------------------------------- cash-history links

TnRecursoDM TnFprDMFPRCBCOMPLEMENTOCX::Recurso()
{
    TnRecursoDM r = RecursoCx();
    r.CadCons = L("nFprDCFPRCBCOMPLEMENTOCX");
    r.Menu({7, 51}, kCategoria, L("Ligação Caixa"), 30);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}

// Accepts a history only if it is present in FPRCBDEFINICAO, and only for a rule that matches
// existing cash entries.
void TnFprDMFPRCBCOMPLEMENTOCX::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnField *historico = Campo(L("CODIGOHISTCTB"));
    if (!historico->IsNull() && !nDMSQLDataSet::PegarTemRegistro(L("FPRCBDEFINICAO"), L("CODIGOHISTCTB = ?"),
                                                                 {historico->AsInteger()}, &Conexao()))
        throw EnField(L("CODIGOHISTCTB"), TFprMensagens::HistoricoNaoConfiguradoConciliacao());
    const TnField *regra = Campo(L("CODIGOCOMPLEMENTO"));
    if (regra->IsNull())
        return;
    // The type comes from the stored rule, not from the form that holds it. A rule not found gives
    // null and lets the link pass.
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCBCOMPLEMENTO"), L("TIPOCONCILIACAO"),
                                                         L("CODIGOCOMPLEMENTO = ?"), {regra->AsInteger()}, &Conexao());
    if (!tipo.isNull() && tipo.toInt() == kTipoConciliacaoGeraCaixa) {
        // Cleared before the throw, so the refused history is no longer in the field when the
        // message appears.
        historico->Clear();
        throw EnField(L("CODIGOHISTCTB"), TFprMensagens::TipoLancamentoNaoPossuiCaixa());
    }
}
KALVO_REGISTER_CLASS(TnFprDMFPRCBCOMPLEMENTOCX);

TnRecursoDM TnFprDCFPRCBCOMPLEMENTOCX::Recurso()
{
    return Consulta(RecursoCx(), L("nFprDMFPRCBCOMPLEMENTOCX"), L("Ligação Caixa"), 10,
                    {{L("Histórico"), L("CODIGOHISTCTB")}});
}
KALVO_REGISTER_CLASS(TnFprDCFPRCBCOMPLEMENTOCX);

// ---------------------------------------------------------------- statement-description links

TnRecursoDM TnFprDMFPRCBCOMPLEMENTOEX::Recurso()
{
    TnRecursoDM r = RecursoEx();
    r.CadCons = L("nFprDCFPRCBCOMPLEMENTOEX");
    r.Menu({7, 51}, kCategoria, L("Ligação Extrato"), 30);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRCBCOMPLEMENTOEX);

TnRecursoDM TnFprDCFPRCBCOMPLEMENTOEX::Recurso()
{
    return Consulta(RecursoEx(), L("nFprDMFPRCBCOMPLEMENTOEX"), L("Ligação Extrato"), 10,
                    {{L("Extrato"), L("CODIGOEXTRATO")}});
}
KALVO_REGISTER_CLASS(TnFprDCFPRCBCOMPLEMENTOEX);
