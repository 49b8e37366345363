// The chart of accounts: classifications under the structure's masks, the tree rules, modality rules, specific
// plans of offices, and the lookup browses of account fields.
#include "financial/ledger/FprDMFPRCONTA.h"
#include "framework/core/Literal.h"
#include "framework/finance/ListaCds.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"

namespace
{

// Maintains the chart of accounts and three browses over it. During editing, ConfigurarCampo
// applies the modality, synthetic-account and specific-plan rules; a save goes through
// ValidarDado, the tree check, the provider event after the write and the reload. FAtualizarDM
// links these steps: ValidarDado raises it when a synthetic account's plan flag changes, the
// provider event then rewrites the accounts below, and DepoisSincronizar lowers it and reads the
// rows again. Specific plans exist only where PegarProduto gives 2. The browses share one select
// and one set of fields and differ in their conditions.
bool Eh(const TnField *f, const char *name)
{
    return f && f->FieldName().compare(L(name), Qt::CaseInsensitive) == 0;
}

// Null and text that is not a number both give 0, so an absent old value compares like modality 0
// or no currency.
int Inteiro(const QVariant &v)
{
    return nValor::IsNull(v) ? 0 : nValor::AsString(v).trimmed().toInt();
}

const QStringList kSimNao = {L("Não=0"), L("Sim=1")};
const QString kSemEstrutura = L("Faça a configuração do plano de contas antes de realizar o cadastros das contas.");
const QString kCaption = L("Plano de Contas");

// The combined text of the chart browses, built by the database.
const QString kTextoCombinado = L("CAST((CLASSIFCONTA || '  ' || case TIPOCONTA WHEN 1 then ' ' WHEN 2 then '.' end "
                                  "|| '  ' || DESCRCONTA) AS VARCHAR(200)) DESCRCONTA");
// The text ends at the alias c with no condition, so each browse can add its own where and order.
// It must stay below kTextoCombinado, because constants of this kind are initialised in the order
// they are written.
const QString kColunasBrowse = L("select CODIGOCONTA, TIPOCONTA, ") + kTextoCombinado +
                               L(", MODALIDADECONTA, CLASSIFCONTA, CODIGOMOEDA, CODIGOPESSOACONTA, CODIGOCONTABANC, "
                                 "CODIGOESCRITORIO from FPRCONTA c");

// The declarations follow the columns of kColunasBrowse; a column added there needs its field
// here, once for the three browses.
void CamposBrowse(TnRecursoDM &r)
{
    r.Campo(L("CODIGOCONTA")).Label(L("Conta")).Dicionario(L("CODIGOCONTA")).Tipagem(TnFieldType::Integer);
    r.Campo(L("TIPOCONTA")).Label(L("S/A")).Combo({L("S=1"), L("A=2")}).Tipagem(TnFieldType::SmallInt);
    r.Campo(L("DESCRCONTA")).Label(L("Classificação / Descrição")).Tipagem(TnFieldType::String, 200).Largura(60);
    r.Campo(L("MODALIDADECONTA")).Label(L("Modalidade")).Tipagem(TnFieldType::SmallInt).Oculto();
    r.Campo(L("CLASSIFCONTA")).Label(L("Classificação")).Tipagem(TnFieldType::String, 60).Oculto();
    r.Campo(L("CODIGOMOEDA")).Label(L("Moeda")).Tipagem(TnFieldType::SmallInt).Oculto();
    r.Campo(L("CODIGOPESSOACONTA")).Label(L("Empresa")).Tipagem(TnFieldType::Integer).Oculto();
    r.Campo(L("CODIGOCONTABANC")).Label(L("Conta Bancária")).Tipagem(TnFieldType::Integer).Oculto();
    TnCampoRecurso &e = r.Campo(L("CODIGOESCRITORIO")).Label(L("Empresa")).Tipagem(TnFieldType::Integer);
    // The office tells accounts apart only in the product with specific plans; elsewhere the
    // column is kept but hidden.
    if (PegarProduto() != 2)
        e.Oculto();
    r.nLogChanges = false;
    r.TipoForm = ntfConGrid;
    r.Indexs = {{L("Classificação / Descrição"), L("DESCRCONTA")}, {L("Conta"), L("CODIGOCONTA")}};
}

// A row changed in the entity, copied into a browse: the combined text is made again.
void CopiarTextoCombinado(TnDMClientDataSet &dc)
{
    TnField *d = dc.Campo(L("DESCRCONTA"));
    const TnField *c = dc.Campo(L("CLASSIFCONTA"));
    const TnField *t = dc.Campo(L("TIPOCONTA"));
    // A browse lacking one of the three columns is left as it was copied.
    if (!d || !c || !t)
        return;
    // Classification, mark and description must be joined as the database does it in
    // kTextoCombinado, or a row just saved would look different from its neighbours until the next
    // reading.
    const QString marca = t->AsInteger() == 2 ? L(".") : L(" ");
    // Only the classification and kind come from the entity under these names; the description does not.
    const QVariant descr = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("DESCRCONTA"), L("CODIGOCONTA = ?"),
                                                          {dc.Campo(L("CODIGOCONTA"))->Value()}, &dc.Conexao());
    d->SetAsString(c->AsString() + L("  ") + marca + L("  ") + nValor::AsString(descr));
}

} // namespace

// ---------------------------------------------------------------- entity

TnFprDMFPRCONTA::TnFprDMFPRCONTA()
{
    FClassification.Tabela = L("FPRCONTA");
    FClassification.CampoClassificacao = L("CLASSIFCONTA");
    FClassification.CampoTipo = L("TIPOCONTA");
    FClassification.CampoChave = L("CODIGOCONTA");
    // The two first-level options are set for accounts only; cost centres use the class defaults.
    FClassification.PrimeiroNivel1 = true;
    FClassification.PrimeiroNivelAnalitico = false;
}

QString TnFprDMFPRCONTA::PegarVerificaSelecao()
{
    return PegarProduto() == 2 ? L("CodigoEscritorio;CodigoEscritorio_ISNULL") : QString();
}

TnRecursoDM TnFprDMFPRCONTA::Recurso()
{
    // This one answer decides which fields are hidden or required. Fields that do not apply are
    // still declared, because the rules below reach them by name in whichever product is active.
    const bool especifico = PegarProduto() == 2;
    TnRecursoDM r;
    r.Tabela = L("FPRCONTA");
    r.Caption = kCaption;
    r.CadCons = L("nFprDCFPRCONTA");
    r.DefAdic.Ordem = L("CODIGOCONTA");
    r.Menu({51, 53, 54}, L("01 Cadastros\\40 Contas / Centro de Custos"), kCaption, 5);
    r.DefAdic.Menus.last().separador = true;
    r.Menu({7}, L("01 Cadastros\\45 -Contas / Centro de Custos"), kCaption, 5);
    TnCampoRecurso &codigo = r.Campo(L("CODIGOCONTA")).Label(L("Conta")).Requerido().Dicionario(L("CODIGOCONTA"));
    codigo.AutoIncrementar();
    if (especifico)
        codigo.Separador(L("Plano Padrão"));
    r.Campo(L("TIPOCONTA"))
        .Label(L("Tipo"))
        .Requerido()
        .Dicionario(L("TIPOFPRCONTA"))
        .Combo({L("Sintética=1"), L("Analítica=2")});
    r.Campo(L("CLASSIFCONTA")).Label(L("Classificação")).Requerido().Dicionario(L("TIPOMASCCLASSIFICACAO"));
    r.Campo(L("DESCRCONTA")).Label(L("Descrição")).Requerido();
    // The account's nature in the words of its chart's groups (an entry is a debit or a credit; an account is
    // debtor or creditor).
    r.Campo(L("NATURSALDO")).Label(L("Natureza")).Requerido().Combo({L("Credor=-1"), L("Devedor=1")});
    // Codes 4 and 5 carry rules of their own: 4 requires a company and its bank account, 5
    // requires a currency. Code 0 is what synthetic accounts are reset to.
    r.Campo(L("MODALIDADECONTA"))
        .Label(L("Modalidade"))
        .Requerido()
        .Combo({L("Não se aplica=0"), L("Conta Caixa=1"), L("Conta Cheque Pré-Datado=2"), L("Conta Cheque=3"),
                L("Conta Bancária=4"), L("Conta Moeda=5")});
    TnCampoRecurso &balanco =
        r.Campo(L("BALANCOFINANCEIRO")).Label(L("Balanço Financeiro")).Requerido().Dicionario(L("DICSIMNAO"));
    balanco.Combo(kSimNao);
    if (especifico)
        balanco.Oculto();
    r.Campo(L("CODIGOMOEDA"))
        .Label(L("Moeda"))
        .Dicionario(L("CODIGOMOEDA"))
        .Lookup(L("TnMobDCMoeda"), L("CODIGOMOEDA"), L("NOMEMOEDA"));
    r.Campo(L("CODIGOPESSOACONTA"))
        .Label(L("Empresa"))
        .Dicionario(L("CODIGOPESSOAFIN"))
        .Lookup(L("nMobDCEmpresa"), L("CODIGOESCRIT"), L("NOMEESCRIT"));
    // The company's bank account, looked up among that company's accounts (Cadastros > Pessoas > Contas Bancárias).
    TnCampoRecurso &contaBanc =
        r.Campo(L("CODIGOCONTABANC"))
            .Label(L("Conta Bancária"))
            .Dicionario(L("CODIGOCONTABANC"))
            .Lookup(L("TnMobDCPessoaContaBanc"), L("CODIGOPESSOAFIN;CODIGOCONTABANC"), L("DSCONTABANC"));
    // The fields pair by position with the lookup's key: company 3 with bank account 2 finds the
    // row whose CODIGOPESSOAFIN is 3 and CODIGOCONTABANC is 2.
    contaBanc.Definicao.LinkKeyFields = L("CODIGOPESSOACONTA;CODIGOCONTABANC");
    TnCampoRecurso &esp = r.Campo(L("EHPLANOESPEC")).Label(L("Tornar Conta Específica")).Dicionario(L("DICSIMNAO"));
    esp.Combo(kSimNao).Separador(L("Plano Específico"));
    if (especifico)
        esp.Requerido();
    else
        esp.Oculto();
    TnCampoRecurso &escrit = r.Campo(L("CODIGOESCRITORIO")).Label(L("Empresa")).Dicionario(L("CODIGOESCRIT"));
    if (!especifico)
        escrit.Oculto();
    return r;
}

bool TnFprDMFPRCONTA::Editando() const
{
    // Rules that write into fields ask this first, so that merely showing an account does not
    // change it.
    const TnDataSetState st = nClientDataSet()->State();
    return st == dsEdit || st == dsInsert;
}

QStringList TnFprDMFPRCONTA::Mascaras() const
{
    return nClassificacao::LerMascaras(L("FPRCFGCONTA"), &Conexao());
}

bool TnFprDMFPRCONTA::EstruturaConfigurada() const
{
    return nDMSQLDataSet::PegarTemRegistro(L("FPRCFGCONTA"), QString(), {}, &Conexao());
}

void TnFprDMFPRCONTA::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    const int pc = CriarPageControl();
    // The three detail tabs hang on the account's code and appear in the order they are created.
    CriarDetalhe(L("TnFprDMFprContaCusto"), L("CODIGOCONTA"), L("Rateio Automático"), pc);
    CriarDetalhe(L("TnFprDMFPRCONTARATEIORESTR"), L("CODIGOCONTA"), L("Restrição de Contas"), pc);
    CriarDetalhe(L("TnFprDMFprContaTabelaCtb"), L("CODIGOCONTA"), L("Tabelas Contábeis"), pc);
    // Cleared first, so a message from an earlier configuration does not remain. A missing
    // structure is only announced here; ValidarDado is what refuses the save.
    FMensagemForm.clear();
    if (!EstruturaConfigurada()) {
        FMensagemForm = kSemEstrutura;
        Ndialogs::nShowMessage(kSemEstrutura);
    }
}

bool TnFprDMFPRCONTA::PaiEspecifico() const
{
    const TnField *c = Campo(L("CLASSIFCONTA"));
    if (c->IsNull())
        return false;
    // The parent is found by its classification, the account's own without the last level:
    // 1.02.003 looks for 1.02. A first-level account has no parent and inherits nothing.
    const QString pai = Nmobsfuncoes_u::TiraNivel(c->AsString());
    if (pai.isEmpty())
        return false;
    // Only a synthetic row counts as parent; when none is stored the value is null and the answer
    // is false.
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("EHPLANOESPEC"),
                                                      L("TIPOCONTA = 1 and CLASSIFCONTA = ?"), {pai}, &Conexao());
    return nValor::AsString(v).trimmed() == L("1");
}

void TnFprDMFPRCONTA::PadroesPlanoEspecifico()
{
    if (PegarProduto() != 2 || !Editando())
        return;
    TnField *esp = Campo(L("EHPLANOESPEC"));
    TnField *escrit = Campo(L("CODIGOESCRITORIO"));
    const bool paiEspecifico = PaiEspecifico();
    // An earlier call may have left the field locked; it is opened before the writes below and
    // locked again at the end if the parent requires it.
    esp->SetReadOnly(false);
    // Writes only on a real difference, null against a value included. ConfigurarCampo calls this
    // method again for both fields, so rewriting equal values could keep the two calling each
    // other.
    const auto mudar = [](TnField *f, const QVariant &v) {
        if (!nValor::Iguais(f->Value(), v) || f->IsNull() != nValor::IsNull(v))
            f->SetValue(v);
    };
    // A new account takes the flag from a specific parent; otherwise an empty flag becomes 0 and a
    // value already chosen stays. The parent does not alter the flag of a stored account.
    if (nClientDataSet()->State() == dsInsert) {
        if (paiEspecifico)
            mudar(esp, L("1"));
        else if (esp->IsNull())
            mudar(esp, L("0"));
    }
    // The office follows the flag: 1 ties the account to the active office, anything else leaves
    // it null, which is how the browses recognise the default plan.
    if (esp->AsString() == L("1"))
        mudar(escrit, nFprEscritorioAtivo());
    else
        mudar(escrit, QVariant());
    // Below a specific parent the user cannot take the account out of the specific plan.
    esp->SetReadOnly(paiEspecifico);
    if (Form())
        EdEnabledField(L("EHPLANOESPEC"), !paiEspecifico);
}

void TnFprDMFPRCONTA::RegrasModalidade(bool limpar)
{
    // Controls and requirements are always adjusted, but values are touched only when limpar is
    // true; ConfigurarCampo passes Editando() for it, so browsing clears nothing.
    const bool sintetica = Campo(L("TIPOCONTA"))->AsInteger() == 1;
    const int modalidade = Campo(L("MODALIDADECONTA"))->AsInteger();
    const bool produto0 = PegarProduto() == 0;
    const auto habilitar = [this](const char *campo, bool v) {
        if (Form())
            EdEnabledField(L(campo), v);
    };
    // The requirement is set on the field itself as well as on the form, so it holds when no form
    // is open.
    const auto exigir = [this](const char *campo, bool v) {
        Campo(L(campo))->SetRequired(v);
        if (Form())
            EdRequiredField(L(campo), v);
    };
    habilitar("MODALIDADECONTA", !sintetica);
    // The financial balance follows the kind only in product 0; there a synthetic account being
    // edited falls back to 0.
    if (produto0) {
        habilitar("BALANCOFINANCEIRO", !sintetica);
        if (sintetica && limpar && Campo(L("BALANCOFINANCEIRO"))->AsString() != L("0"))
            Campo(L("BALANCOFINANCEIRO"))->SetAsString(L("0"));
    }
    // Both tests include the kind, so a synthetic account requires neither group. Moving an
    // analytic account from 4 to 5 drops the bank requirement and makes the currency required in
    // the same pass.
    const bool banco = !sintetica && modalidade == 4;
    const bool moeda = !sintetica && modalidade == 5;
    habilitar("CODIGOCONTABANC", banco);
    habilitar("CODIGOPESSOACONTA", banco);
    exigir("CODIGOCONTABANC", banco);
    exigir("CODIGOPESSOACONTA", banco);
    habilitar("CODIGOMOEDA", moeda);
    exigir("CODIGOMOEDA", moeda);
    // Company and bank account have meaning only under modality 4; left behind, they would stay
    // stored on an account that no longer shows them as editable.
    if (limpar && modalidade != 4) {
        for (const char *c : {"CODIGOPESSOACONTA", "CODIGOCONTABANC"})
            if (!Campo(L(c))->IsNull())
                Campo(L(c))->Clear();
    }
}

// A synthetic account only groups: no modality, no currency.
void TnFprDMFPRCONTA::ReinicioSintetica()
{
    if (!Editando() || Campo(L("TIPOCONTA"))->AsInteger() != 1)
        return;
    if (!Campo(L("CODIGOMOEDA"))->IsNull())
        Campo(L("CODIGOMOEDA"))->Clear();
    // A null modality can read as 0, so it is tested apart and becomes a stored 0, as the required
    // field needs.
    if (Campo(L("MODALIDADECONTA"))->AsInteger() != 0 || Campo(L("MODALIDADECONTA"))->IsNull())
        Campo(L("MODALIDADECONTA"))->SetAsInteger(0);
}

void TnFprDMFPRCONTA::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // With the dataset closed there is no current account for the rules to read.
    if (nClientDataSet()->State() == dsInactive)
        return;
    // A null sender stands for no particular field and runs the modality and plan rules together.
    // The synthetic reset is left out then, because Eh answers false for null.
    if (!sender || Eh(sender, "TIPOCONTA") || Eh(sender, "MODALIDADECONTA"))
        RegrasModalidade(Editando());
    if (Eh(sender, "TIPOCONTA"))
        ReinicioSintetica();
    // The classification is on this list because it decides the parent, and with it the inherited
    // flag and the lock.
    if (!sender || Eh(sender, "CLASSIFCONTA") || Eh(sender, "EHPLANOESPEC") || Eh(sender, "CODIGOESCRITORIO"))
        PadroesPlanoEspecifico();
}

void TnFprDMFPRCONTA::nClientDataSetFieldChange(TnField *field)
{
    // A classification typed is stored as laid out by its group's mask; one that does not fit stays as typed and
    // is refused when the account is saved.
    if (Eh(field, "CLASSIFCONTA"))
        nClassificacao::FormatarCampo(*field, Mascaras(), false);
    TnDMClientDataSet::nClientDataSetFieldChange(field);
}

void TnFprDMFPRCONTA::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    PadroesPlanoEspecifico();
}

void TnFprDMFPRCONTA::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    // The field is required even where it is hidden, so a new account gets its value here instead
    // of waiting for the user.
    Campo(L("BALANCOFINANCEIRO"))->SetAsString(L("0"));
    if (Campo(L("MODALIDADECONTA"))->IsNull())
        Campo(L("MODALIDADECONTA"))->SetAsInteger(0);
}

bool TnFprDMFPRCONTA::ContaEmUso() const
{
    const TnField *tipo = Campo(L("TIPOCONTA"));
    const QVariant codigo = Campo(L("CODIGOCONTA"))->Value();
    // The stored classification is used, not the one being typed, because the accounts below are
    // still filed under the old one.
    const QVariant classif = Campo(L("CLASSIFCONTA"))->OldValue();
    QString cond;
    QVariantList params;
    // For a synthetic account the entries of the whole branch count: stored as 1.02 it matches
    // 1.02.001 through the pattern 1.02.%, while the dot keeps 1.020 out. Any other account is
    // checked by its own code only.
    if (nValor::Iguais(tipo->OldValue(), 1) && !nValor::IsNull(classif)) {
        cond = L("(CO.CLASSIFCONTA like ? or CO.CODIGOCONTA = ?)");
        params = {QString(nValor::AsString(classif).trimmed() + L(".%")), codigo};
    } else {
        cond = L("CO.CODIGOCONTA = ?");
        params = {codigo};
    }
    return nDMSQLDataSet::PegarTemRegistro(L("FPRCONTA CO join FPRCAIXA CX on CX.CODIGOCONTA = CO.CODIGOCONTA"), cond,
                                           params, &Conexao());
}

bool TnFprDMFPRCONTA::AlteracaoSignificativa(int antiga, int nova, bool outrosMudaram)
{
    // Tells whether a change would give existing entries another meaning. With the modality
    // unchanged, only the currency, company or bank account matter. Otherwise a change to 5 always
    // counts, 1 may become 2 or 3, and 0 may become anything but 5: so 1 to 3 and 0 to 4 pass,
    // while 1 to 4 and 4 to 0 count.
    if (antiga == nova)
        return outrosMudaram;
    if (nova == 5)
        return true;
    if (antiga == 1)
        return nova != 2 && nova != 3;
    return antiga != 0;
}

void TnFprDMFPRCONTA::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    // Lowered at the start of each validation, so a flag left by a save that did not complete
    // cannot make this one rewrite the accounts below.
    FAtualizarDM = false;
    if (!EstruturaConfigurada())
        throw EnException(kSemEstrutura);
    nClassificacao::FormatarCampo(*Campo(L("CLASSIFCONTA")), Mascaras(), true);
    const bool inserindo = nClientDataSet()->State() == dsInsert;
    const TnField *tipo = Campo(L("TIPOCONTA"));
    const TnField *esp = Campo(L("EHPLANOESPEC"));
    const bool especifico = PegarProduto() == 2;
    // A new account has no stored flag to differ from, so the in-use check and the spreading
    // concern stored accounts only.
    const bool espMudou = especifico && !inserindo && !nValor::Iguais(esp->Value(), esp->OldValue());

    // Checked before the question below is asked: for a synthetic account it already covers the
    // branch that the change would rewrite.
    if (espMudou && ContaEmUso())
        throw EnField(
            L("EHPLANOESPEC"),
            L("Não é possível modificar a configuração de plano específico de uma conta que já está em uso!"));
    if (tipo->AsInteger() == 1) {
        // Repeated at the save so that modality 0 and no currency hold however the kind was set.
        ReinicioSintetica();
        if (espMudou) {
            // The answer is the position of the button, so 0 is Sim; any other result abandons the
            // save.
            if (Ndialogs::nMessageDlg(L("As alterações realizadas nesta conta sintética serão replicadas para todas "
                                        "as contas sintéticas e analíticas de subnível, deseja continuar?"),
                                      mtConfirmation, {L("Sim"), L("Não")}) != 0)
                Abort();
            // Passed to the accounts below when the row is written, in the same transaction.
            FAtualizarDM = true;
        }
    }
    // Read after the synthetic reset, so a synthetic account arrives at the tests below with 0 and
    // skips those for 4 and 5.
    const int modalidade = Campo(L("MODALIDADECONTA"))->AsInteger();
    // A currency left null and one stored as 0 are refused alike, since Inteiro gives 0 for both.
    if (tipo->AsInteger() == 2 && modalidade == 5 && Inteiro(Campo(L("CODIGOMOEDA"))->Value()) == 0)
        throw EnField(L("CODIGOMOEDA"),
                      L("Para contas com modalidade \"Conta Moeda\", a moeda deve ser diferente de Real !"));
    if (!inserindo) {
        const QVariant codigo = Campo(L("CODIGOCONTA"))->Value();
        // Kept as a function so that the table of entries is queried only after the cheaper
        // comparisons have found a change worth checking.
        const auto temCaixa = [&] {
            return nDMSQLDataSet::PegarTemRegistro(L("FPRCAIXA"), L("CODIGOCONTA = ?"), {codigo}, &Conexao());
        };
        // An analytic account (2) with entries cannot become synthetic (1), because synthetic
        // accounts only group others.
        if (Inteiro(tipo->OldValue()) == 2 && tipo->AsInteger() == 1 && temCaixa())
            throw EnField(L("TIPOCONTA"), TFprMensagens::TrocarTipoContaComLcto());
        const auto mudou = [this](const char *c) {
            const TnField *f = Campo(L(c));
            return !nValor::Iguais(f->Value(), f->OldValue());
        };
        // The old modality comes from the stored row. An account with entries that stays at 4 but
        // points to another bank account is therefore refused, just like one that leaves 4.
        if (AlteracaoSignificativa(Inteiro(Campo(L("MODALIDADECONTA"))->OldValue()), modalidade,
                                   mudou("CODIGOMOEDA") || mudou("CODIGOPESSOACONTA") || mudou("CODIGOCONTABANC")) &&
            temCaixa())
            throw EnField(L("TIPOCONTA"), TFprMensagens::TrocarModalidadeContaComLcto());
    }
    if (modalidade == 4) {
        // A company's bank account may belong to one ledger account only, so company and bank
        // account are searched together.
        QString cond = L("CODIGOCONTABANC = ? and CODIGOPESSOACONTA = ?");
        QVariantList params{Campo(L("CODIGOCONTABANC"))->Value(), Campo(L("CODIGOPESSOACONTA"))->Value()};
        // A new account may still have no code. Comparing with null is never true in SQL, so
        // adding the condition then would hide every match.
        if (!Campo(L("CODIGOCONTA"))->IsNull()) {
            cond += L(" and CODIGOCONTA <> ?");
            params << Campo(L("CODIGOCONTA"))->Value();
        }
        // The code found goes into the message, telling the user which account already holds the
        // bank account.
        const QVariant outra =
            nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("CODIGOCONTA"), cond, params, &Conexao());
        if (!nValor::IsNull(outra))
            throw EnField(L("CODIGOCONTABANC"), TFprMensagens::ContaSelecionadaJaEstaVinculada(Inteiro(outra)));
    }
}

void TnFprDMFPRCONTA::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    // The constructor sets no connection, so it is given here before the tree is consulted; the
    // delete and provider events do the same.
    FClassification.Conexao = &Conexao();
    FClassification.ChecarGravacao(nClientDataSet()->State() == dsInsert, Campo(L("CLASSIFCONTA"))->AsString(),
                                   Campo(L("TIPOCONTA"))->AsInteger(), Campo(L("CODIGOCONTA"))->Value());
}

void TnFprDMFPRCONTA::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // The tree rules are asked before the three tables that refer to accounts; the first refusal
    // raises and the row stays.
    const QVariant chave = Campo(L("CODIGOCONTA"))->Value();
    FClassification.Conexao = &Conexao();
    FClassification.ChecarExclusao(chave);
    // An account with entries keeps them meaningful: it cannot go.
    for (const char *tabela : {"FPRCAIXA", "FPRACERTOCX", "FPRCONTASALDO"})
        if (nDMSQLDataSet::PegarTemRegistro(L(tabela), L("CODIGOCONTA = ?"), {chave}, &Conexao()))
            throw EnField(L("CODIGOCONTA"), TFprMensagens::ContaEmUso());
}

void TnFprDMFPRCONTA::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                        TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    // A deletion has nothing to pass down, so a flag still raised is dropped before leaving.
    if (kind == ukDelete) {
        FAtualizarDM = false;
        return;
    }
    // Checked again on the rows stored now: another user may have saved the same classification meanwhile.
    const QVariant classif = PegarValorDelta(delta, L("CLASSIFCONTA"));
    FClassification.Conexao = &Conexao();
    FClassification.ChecarUnica(classif);
    if (FAtualizarDM) {
        const QString esp = PegarValorDelta(delta, L("EHPLANOESPEC")).toString().trimmed();
        const QVariant escritorio = esp == L("1") ? PegarValorDelta(delta, L("CODIGOESCRITORIO")) : QVariant();
        Nutildb::ExecutarSQLDireto(L("update FPRCONTA set EHPLANOESPEC = ?, CODIGOESCRITORIO = ? where CLASSIFCONTA "
                                     "like ? and CODIGOCONTA <> ?"),
                                   {esp, escritorio, QString(nValor::AsString(classif).trimmed() + L(".%")),
                                    PegarValorDelta(delta, L("CODIGOCONTA"))},
                                   &Conexao());
    }
}

void TnFprDMFPRCONTA::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    // Called before the notification, so this dataset has already read its rewritten rows when the
    // listeners are told.
    DepoisSincronizar();
    nFprNotificarListaCds<TnSujeitoConta>();
}

void TnFprDMFPRCONTA::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    nFprNotificarListaCds<TnSujeitoConta>();
}

// The accounts below a synthetic one were rewritten with it: the rows are read again.
void TnFprDMFPRCONTA::DepoisSincronizar()
{
    TnDMClientDataSet::DepoisSincronizar();
    if (!FAtualizarDM)
        return;
    // Lowered before the refresh, so a further call finds nothing to do and the rows are read
    // once.
    FAtualizarDM = false;
    // The position is kept as a row number, not as a key, and is restored only if the reloaded set
    // still has that many rows.
    const int recno = nClientDataSet()->RecNo();
    Refresh();
    if (recno <= nClientDataSet()->RecordCount())
        nClientDataSet()->SetRecNo(recno);
}

KALVO_REGISTER_CLASS(TnFprDMFPRCONTA);

// ---------------------------------------------------------------- browses

QString TnFprDCFPRCONTA::TextoCombinado(const QString &classif, int tipo, const QString &descr)
{
    // Builds the same layout for callers that have the parts at hand: 1.1, kind 2 and Caixa give
    // "1.1  .  Caixa". It has to stay in step with kTextoCombinado and CopiarTextoCombinado.
    return classif + L("  ") + (tipo == 2 ? L(".") : L(" ")) + L("  ") + descr;
}

TnRecursoDM TnFprDCFPRCONTA::Recurso()
{
    TnRecursoDM r;
    r.Caption = kCaption;
    r.CadCons = L("nFprDMFprConta");
    // PrepararSQL looks for " ORDER BY" exactly as written here, with the leading space and in
    // capitals; spelled otherwise, the office condition would not be inserted.
    r.CommandText = kColunasBrowse + L(" ORDER BY CLASSIFCONTA, CODIGOCONTA");
    r.Menu({5, 7, 11, 50, 51, 52, 53, 54}, L("01 Cadastros\\40 Contas / Centro de Custos"), kCaption, 5);
    r.DefAdic.Menus.last().criarMenu = false;
    CamposBrowse(r);
    r.SemControleDireito();
    return r;
}

// In the product with specific plans the list holds the default plan and the active office's accounts.
void TnFprDCFPRCONTA::PrepararSQL(QString &sql, QVariantList &params)
{
    if (PegarProduto() != 2)
        return;
    // The replacement touches each occurrence of the marker, so the query must hold only one: a
    // second would add another placeholder while a single office is supplied.
    sql.replace(L(" ORDER BY"), L(" where (c.CODIGOESCRITORIO is null or c.CODIGOESCRITORIO = ?) ORDER BY"));
    params << nFprEscritorioAtivo();
}

void TnFprDCFPRCONTA::SincroCopiarDados(TnClientDataSet *origem)
{
    // The row is copied first and its description rebuilt afterwards, because the browse shows the
    // combined text under the name that holds the plain description in the entity.
    TnDMClientDataSet::SincroCopiarDados(origem);
    CopiarTextoCombinado(*this);
}

KALVO_REGISTER_CLASS(TnFprDCFPRCONTA);

TnRecursoDM TnFprDCFprContaPlanoPadrao::Recurso()
{
    TnRecursoDM r;
    r.Caption = L("Plano de Contas Padrão");
    // The condition is fixed in the text and needs no parameter, so this browse has no PrepararSQL
    // of its own.
    r.CommandText = kColunasBrowse + L(" WHERE c.CODIGOESCRITORIO IS NULL ORDER BY CLASSIFCONTA, CODIGOCONTA");
    r.Menu({50, 51, 52, 53, 54}, L("Consultas"), L("Plano de Contas Padrão"));
    r.DefAdic.Menus.last().criarMenu = false;
    CamposBrowse(r);
    r.SemControleDireito();
    return r;
}

void TnFprDCFprContaPlanoPadrao::SincroCopiarDados(TnClientDataSet *origem)
{
    TnDMClientDataSet::SincroCopiarDados(origem);
    CopiarTextoCombinado(*this);
}

KALVO_REGISTER_CLASS(TnFprDCFprContaPlanoPadrao);

TnRecursoDM TnFprDCFPRCONTAMovCaixa::Recurso()
{
    TnRecursoDM r;
    r.Caption = kCaption;
    r.CadCons = L("nFprDMFprConta");
    // Lists analytic accounts with a modality, plus the synthetic ones that have such an account
    // somewhere below: 1 and 1.1 appear because of 1.1.01, and a group without any is left out.
    // The outer parentheses matter, since PrepararSQL appends an "and" that would otherwise bind
    // only to the second half of the "or".
    r.CommandText = kColunasBrowse +
                    L(" where ((c.TIPOCONTA = 2 and c.MODALIDADECONTA <> 0) or (c.TIPOCONTA = 1 and exists (select 1 "
                      "from FPRCONTA c2 where c2.TIPOCONTA = 2 and c2.MODALIDADECONTA <> 0 and c2.CLASSIFCONTA like "
                      "c.CLASSIFCONTA || '.%'))) ORDER BY CLASSIFCONTA, CODIGOCONTA");
    r.Menu({7, 51, 53, 54}, L("01 Cadastros\\40 Contas / Centro de Custos"), kCaption);
    r.DefAdic.Menus.last().criarMenu = false;
    CamposBrowse(r);
    r.SemControleDireito();
    return r;
}

void TnFprDCFPRCONTAMovCaixa::PrepararSQL(QString &sql, QVariantList &params)
{
    if (PegarProduto() != 2)
        return;
    // This query already has a where, so the office condition is joined with "and", unlike in the
    // general browse; the parameter again matches the single placeholder.
    sql.replace(L(" ORDER BY"), L(" and (c.CODIGOESCRITORIO is null or c.CODIGOESCRITORIO = ?) ORDER BY"));
    params << nFprEscritorioAtivo();
}

void TnFprDCFPRCONTAMovCaixa::SincroCopiarDados(TnClientDataSet *origem)
{
    // As in the other browses, the combined text can be rebuilt only after the base class has
    // brought in the new classification and kind.
    TnDMClientDataSet::SincroCopiarDados(origem);
    CopiarTextoCombinado(*this);
}

KALVO_REGISTER_CLASS(TnFprDCFPRCONTAMovCaixa);
