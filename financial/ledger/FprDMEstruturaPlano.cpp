// The chart-of-accounts and cost-centre structures: masks, natures and kinds of the nine groups.
#include "financial/ledger/FprDMEstruturaPlano.h"
#include "framework/core/Literal.h"

#include "framework/core/Exceptions.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/Classificacao.h"
#include "framework/finance/FprMensagens.h"

namespace
{

// Edits the one-row structure record of the two charts: nine groups, each with a mask and a
// nature, and a kind where the chart of accounts needs it. The base class holds the rules and asks
// the subclass, through DadosEstrutura, for the key, the chart's table and columns, and two flags.
// On an insert the key is set to 1 and leaving the first mask fills the other groups. ValidarDado
// then refuses a second row or a bad mask. On a stored row ConfigurarTabela locks the masks
// already in use. Columns are reached by name and number, so MASCGRUPO with 3 gives MASCGRUPO3.
QString N(const char *prefixo, int n)
{
    return L(prefixo) + QString::number(n);
}

// The stored numbers are the ones the exit rule of the first mask writes; changing one here means
// changing it there as well.
const QStringList kNaturezas = {L("Devedor=1"), L("Credor=-1")};
const QStringList kTipos = {L("Ativo=1"), L("Passivo=2"), L("Demonstrativo=3")};

} // namespace

void TnFprDMEstruturaPlano::CamposGrupos(TnRecursoDM &r, bool temTipos, bool rotulosLongos)
{
    // Each declaration is finished before the next field is declared (a declaration may move when one is added).
    for (int n = 1; n <= 9; ++n) {
        const QString g = QString::number(n);
        TnCampoRecurso &m = r.Campo(N("MASCGRUPO", n)).Requerido();
        if (rotulosLongos) {
            m.Label(L("Classificação do Grupo nr. ") + g);
            m.Definicao.Hint = L("Máscara do grupo número ") + g;
        } else {
            m.Label(L("Máscara do Grupo ") + g);
        }
        // The handler is bound by its name in text, so it has to keep matching the invokable
        // method; only group 1 spreads its mask.
        if (n == 1)
            m.AoSair(L("nClientDataSetMASCGRUPO1DefIntExit"));
        TnCampoRecurso &nat = r.Campo(N("NATURGRUPO", n)).Requerido().Combo(kNaturezas);
        nat.Tipagem(TnFieldType::SmallInt);
        if (rotulosLongos) {
            nat.Label(L("Natureza do Grupo nr. ") + g);
            nat.Definicao.Hint = L("Natureza do grupo número %1 (Devedor/Credor)").arg(g);
        } else {
            nat.Label(L("Natureza do Grupo ") + g);
            nat.Definicao.Hint = L("Informe a natureza do grupo %1 sendo Devedor ou Credor").arg(g);
            // Only the short-label form sets a default nature. Group 1 depends on it, because the
            // cost-centre structure tells the exit rule to leave that group's nature alone.
            nat.Padrao(L("1"));
        }
        if (temTipos) {
            TnCampoRecurso &t = r.Campo(N("TIPOGRUPO", n)).Requerido().Combo(kTipos).Label(L("Tipo do Grupo nr. ") + g);
            t.Definicao.Hint = L("Tipo do grupo número %1 (Ativo/Passivo/Demonstrativo)").arg(g);
        }
    }
}

void TnFprDMEstruturaPlano::nClientDataSetAfterOpen()
{
    TnDMClientDataSet::nClientDataSetAfterOpen();
    for (int n = 1; n <= 9; ++n)
        if (TnField *f = Campo(N("MASCGRUPO", n)))
            f->Definicao().MaxLength = 30;
}

void TnFprDMEstruturaPlano::ConfigurarTabela(TnClientDataSet *sender)
{
    TnDMClientDataSet::ConfigurarTabela(sender);
    // A group whose first-level row exists keeps its mask: the chart's classifications follow it.
    const Estrutura e = DadosEstrutura();
    // While inserting, or with no stored key to go by, no group can be locked and the chart is not
    // queried.
    const bool inserindo = nClientDataSet()->State() == dsInsert;
    const bool gravada = !nClientDataSet()->IsEmpty() && !Campo(e.chave)->IsNull();
    for (int n = 1; n <= 9; ++n) {
        TnField *mascara = Campo(N("MASCGRUPO", n));
        bool livre = true;
        // The group counts as used when a row's classification is exactly its digit: group 3 is
        // locked by a row classified 3, not by 3.01 alone.
        if (!inserindo && gravada)
            livre = !nDMSQLDataSet::PegarTemRegistro(e.tabelaPlano, e.campoClassif + L(" = ?"), {QString::number(n)},
                                                     &Conexao());
        // The field is locked even when no form is attached; the edit control follows only if
        // there is one.
        mascara->SetReadOnly(!livre);
        if (Form())
            EdEnabledField(mascara->FieldName(), livre);
    }
}

void TnFprDMEstruturaPlano::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    TnField *chave = Campo(DadosEstrutura().chave);
    // The key is the constant 1, which fits a table of one row; the comparison avoids writing the
    // same value again.
    if (nClientDataSet()->State() == dsInsert && chave->AsString() != L("1"))
        chave->SetAsString(L("1"));
}

void TnFprDMEstruturaPlano::nClientDataSetMASCGRUPO1DefIntExit()
{
    // On a stored row this would overwrite masks and natures already chosen for the other groups.
    if (nClientDataSet()->State() != dsInsert)
        return;
    const Estrutura e = DadosEstrutura();
    const QString primeira = Campo(L("MASCGRUPO1"))->AsString();
    for (int n = 1; n <= 9; ++n) {
        if (n != 1)
            Campo(N("MASCGRUPO", n))->SetAsString(primeira);
        // Odd groups become debtor and even ones creditor: 1 gives 1, 2 gives -1, 3 gives 1.
        if (n != 1 || e.naturezaGrupo1)
            Campo(N("NATURGRUPO", n))->SetAsInteger(n % 2 == 1 ? 1 : -1);
        // Groups 1 and 2 take kinds 1 and 2; groups 3 to 9 all take kind 3.
        if (e.temTipos)
            Campo(N("TIPOGRUPO", n))->SetAsInteger(n <= 2 ? n : 3);
    }
}

void TnFprDMEstruturaPlano::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    // The structure is one row: once it exists it is changed, never added again.
    if (nClientDataSet()->State() == dsInsert &&
        nDMSQLDataSet::PegarTemRegistro(Recurso().Tabela, QString(), {}, &Conexao()))
        throw EnException(L("A configuração já está cadastrada: altere a existente."));
    // Groups are checked in order, so the error raised concerns the lowest-numbered group that
    // fails.
    for (int n = 1; n <= 9; ++n) {
        const QString campo = N("MASCGRUPO", n);
        const QString mascara = Campo(campo)->AsString();
        // The first level must be a single digit followed by a dot, since the group's number is
        // itself the first-level classification: 99.9 is refused, and so is a lone 9.
        if (!mascara.startsWith(L("9.")))
            throw EnField(campo, Zrconsts::nCtbSValidarPrimDigClassificacao(QString::number(n)));
        if (!Nutilmascara::ValidarMascaraPlanoContas(mascara))
            throw EnField(campo, Zrconsts::nCtbSFormatoMascGrupoInvalido(QString::number(n)));
    }
}

// ---------------------------------------------------------------- chart of accounts

TnRecursoDM TnFprDMFPRCFGCONTA::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCFGCONTA");
    r.Caption = L("Configuração do Plano de Contas");
    r.DefAdic.Ordem = L("CODIGOCFGCONTA");
    r.Menu({51}, L("01 Cadastros\\40 Contas / Centro de Custos"), L("Configuração do Plano de Contas"), 10);
    r.Menu({7}, L("01 Cadastros\\45 -Contas / Centro de Custos"), L("Configuração do Plano de Contas"), 10);
    r.Campo(L("CODIGOCFGCONTA")).Requerido().Oculto();
    // The first flag has to agree with temTipos in DadosEstrutura, or the exit rule would address
    // kind columns that were not declared.
    CamposGrupos(r, true, true);
    return r;
}

TnFprDMEstruturaPlano::Estrutura TnFprDMFPRCFGCONTA::DadosEstrutura() const
{
    // Filled by position in the order of the struct; the last two values are temTipos and
    // naturezaGrupo1.
    return {L("CODIGOCFGCONTA"), L("FPRCONTA"), L("CLASSIFCONTA"), L("CODIGOCONTA"), true, true};
}

KALVO_REGISTER_CLASS(TnFprDMFPRCFGCONTA);

// ---------------------------------------------------------------- cost centres

TnRecursoDM TnFprDMFprCfgCentroCusto::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCFGCENTROCUSTO");
    r.Caption = L("Configuração do Centro de Custos");
    r.DefAdic.Ordem = L("CODIGOCFGCUSTO");
    r.Menu({51}, L("01 Cadastros\\40 Contas / Centro de Custos"), L("Configuração do Centro de Custos"), 20);
    r.Menu({7}, L("01 Cadastros\\45 -Contas / Centro de Custos"), L("Configuração do Centro de Custos"), 25);
    r.Campo(L("CODIGOCFGCUSTO")).Requerido().Oculto();
    CamposGrupos(r, false, false);
    return r;
}

TnFprDMEstruturaPlano::Estrutura TnFprDMFprCfgCentroCusto::DadosEstrutura() const
{
    return {L("CODIGOCFGCUSTO"), L("FPRCENTROCUSTO"), L("CLASSIFCENTROCUSTO"), L("CODIGOCENTROCUSTO"), false, false};
}

KALVO_REGISTER_CLASS(TnFprDMFprCfgCentroCusto);
