// Cost centres: classifications under the cost-centre structure, the tree rules, and the one-time import of the
// accounting module's cost centres.
#include "financial/ledger/FprDMFPRCENTROCUSTO.h"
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

// Maintains the cost centres and supplies the list they are picked from. A classification is laid
// out by the structure's masks as it changes; a save then passes through ValidarDado, the tree
// check before the post and a uniqueness check once the row is written. The tree checks share
// FClassification, whose names are set in the constructor and whose connection is set before each
// use. The import takes another path: it copies rows by SQL into an empty table and reads the
// dataset again.
const QString kCaption = L("Centro de Custos");
const QString kSemEstrutura =
    L("Faça a configuração do centro de custos antes de realizar o cadastros dos centro de custos.");

} // namespace

TnFprDMFPRCENTROCUSTO::TnFprDMFPRCENTROCUSTO()
{
    // Only the names are known at this point; the handlers that use the object give it the
    // connection first. The first-level options stay at their defaults, unlike in the chart of
    // accounts.
    FClassification.Tabela = L("FPRCENTROCUSTO");
    FClassification.CampoClassificacao = L("CLASSIFCENTROCUSTO");
    FClassification.CampoTipo = L("TIPOCENTROCUSTO");
    FClassification.CampoChave = L("CODIGOCENTROCUSTO");
}

TnRecursoDM TnFprDMFPRCENTROCUSTO::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCENTROCUSTO");
    r.Caption = kCaption;
    r.CadCons = L("nFprDCFPRCENTROCUSTO");
    r.DefAdic.Ordem = L("CODIGOCENTROCUSTO");
    r.Menu({51}, L("01 Cadastros\\40 Contas / Centro de Custos"), kCaption, 15);
    // This acts on the menu entry added last, so it must stay between the two Menu calls to mark
    // the first one.
    r.DefAdic.Menus.last().separador = true;
    r.Menu({7}, L("01 Cadastros\\45 -Contas / Centro de Custos"), kCaption, 20);
    // The upper limit of 9999999999 does not fit in 32 bits, hence the qint64 bounds here and the
    // LargeInt type of the same column in the browse.
    TnCampoRecurso &c = r.Campo(L("CODIGOCENTROCUSTO"))
                            .Label(L("Centro Custo"))
                            .Requerido()
                            .Dicionario(L("FPRCODIGOCENTROCUSTO"))
                            .AutoIncrementar()
                            .Faixa(qint64(1), qint64(9999999999LL));
    c.ConstraintErrorMessage = L("Código do centro  de custo inválido!");
    r.Campo(L("TIPOCENTROCUSTO"))
        .Label(L("Tipo"))
        .Requerido()
        .Dicionario(L("TIPOFPRCONTA"))
        .Combo({L("Sintética=1"), L("Analítica=2")});
    r.Campo(L("CLASSIFCENTROCUSTO")).Label(L("Classificação")).Requerido().Definicao.Hint =
        L("Classificação do centro de custo");
    r.Campo(L("DESCRCENTROCUSTO")).Label(L("Descrição")).Requerido().Definicao.Hint =
        L("Informe uma descrição para o centro de custo");
    return r;
}

QStringList TnFprDMFPRCENTROCUSTO::Mascaras() const
{
    // Nothing is kept between calls, so callers that need the masks more than once hold the list
    // themselves, as ValidarDado does.
    return nClassificacao::LerMascaras(L("FPRCFGCENTROCUSTO"), &Conexao());
}

void TnFprDMFPRCENTROCUSTO::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // A missing structure stops the configuration with an exception; the accounts module only
    // shows a message at this stage and refuses at the save.
    if (!nDMSQLDataSet::PegarTemRegistro(L("FPRCFGCENTROCUSTO"), QString(), {}, &Conexao()))
        throw EnException(kSemEstrutura);
}

void TnFprDMFPRCENTROCUSTO::nClientDataSetFieldChange(TnField *field)
{
    // The last argument is false while the user is still editing and true in ValidarDado, where
    // the layout is enforced. Formatting comes before the base class handles the change, so it
    // sees the laid-out text.
    if (field && field->FieldName().compare(L("CLASSIFCENTROCUSTO"), Qt::CaseInsensitive) == 0)
        nClassificacao::FormatarCampo(*field, Mascaras(), false);
    TnDMClientDataSet::nClientDataSetFieldChange(field);
}

void TnFprDMFPRCENTROCUSTO::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const QStringList mascaras = Mascaras();
    // An empty first mask is taken as a structure not configured, and reported before any
    // formatting is tried.
    if (mascaras.first().isEmpty())
        throw EnField(L("CLASSIFCENTROCUSTO"), Zrconsts::nCtbSFaltaConfigCentroCusto());
    nClassificacao::FormatarCampo(*Campo(L("CLASSIFCENTROCUSTO")), mascaras, true);
    const TnField *tipo = Campo(L("TIPOCENTROCUSTO"));
    // Only a stored analytic centre (2) turned synthetic (1) is refused, and only if it has rows
    // in FPRCAIXACUSTO. The query comes last, so it runs only when the kind really changes that
    // way.
    if (nClientDataSet()->State() != dsInsert && nValor::Iguais(tipo->OldValue(), 2) && tipo->AsInteger() == 1 &&
        nDMSQLDataSet::PegarTemRegistro(L("FPRCAIXACUSTO"), L("CODIGOCENTROCUSTO = ?"),
                                        {Campo(L("CODIGOCENTROCUSTO"))->Value()}, &Conexao()))
        throw EnField(L("TIPOCENTROCUSTO"), TFprMensagens::TrocarTipoCentroCustoComLcto());
}

void TnFprDMFPRCENTROCUSTO::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    FClassification.Conexao = &Conexao();
    FClassification.ChecarGravacao(nClientDataSet()->State() == dsInsert, Campo(L("CLASSIFCENTROCUSTO"))->AsString(),
                                   Campo(L("TIPOCENTROCUSTO"))->AsInteger(), Campo(L("CODIGOCENTROCUSTO"))->Value());
}

void TnFprDMFPRCENTROCUSTO::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    nFprNotificarListaCds<TnSujeitoCentroCusto>();
}

void TnFprDMFPRCENTROCUSTO::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    nFprNotificarListaCds<TnSujeitoCentroCusto>();
}

void TnFprDMFPRCENTROCUSTO::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // The key is read once for all the checks; the tree is asked first, then the two tables that
    // refer to cost centres, and the first hit stops the deletion.
    const QVariant chave = Campo(L("CODIGOCENTROCUSTO"))->Value();
    FClassification.Conexao = &Conexao();
    FClassification.ChecarExclusao(chave);
    for (const char *tabela : {"FPRCAIXACUSTO", "FPRCONTACUSTO"})
        if (nDMSQLDataSet::PegarTemRegistro(L(tabela), L("CODIGOCENTROCUSTO = ?"), {chave}, &Conexao()))
            throw EnField(L("CODIGOCENTROCUSTO"), TFprMensagens::CentroCustoEmUso());
}

void TnFprDMFPRCENTROCUSTO::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                              TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    // A deleted row leaves no classification that could clash with another.
    if (kind == ukDelete)
        return;
    const QVariant classif = PegarValorDelta(delta, L("CLASSIFCENTROCUSTO"));
    // The check before the post could not see a row saved by someone else in between; this one
    // runs with the new row already written.
    FClassification.Conexao = &Conexao();
    FClassification.ChecarUnica(classif);
}

void TnFprDMFPRCENTROCUSTO::ImportarDadosContabilidade()
{
    // One existing row is enough to refuse the import, so the copied codes cannot collide with
    // centres already registered.
    if (nDMSQLDataSet::PegarTemRegistro(L("FPRCENTROCUSTO"), QString(), {}, &Conexao()))
        throw EnException(L("A estrutura de centro de custo já possui registros e não poderá ser alterado!"));
    // Zero means no company to propose: it stays so without an active office or when the office
    // has no company recorded.
    int padrao = 0;
    const int escritorio = nFprEscritorioAtivo();
    if (escritorio > 0) {
        const QVariant v = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOEMPRESA"), L("CODIGOESCRIT = ?"),
                                                          {escritorio}, &Conexao());
        padrao = nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L("CODIGOEMPRESA"));
    }
    // The companies to choose from, the office's first.
    QStringList opcoes;
    // The codes run parallel to the texts shown, so both lists must be changed alike. With
    // companies 1, 2 and 3 and 3 proposed, both end up in the order 3, 1, 2, and position 0 gives
    // company 3.
    QList<int> codigos;
    Nutildb::TnSQLResult empresas =
        Nutildb::AbrirSQL(L("select CODIGOEMPRESA, NOMEEMPRESA from EMPRESA order by CODIGOEMPRESA"), {}, &Conexao());
    for (empresas->First(); !empresas->Eof(); empresas->Next()) {
        const int codigo = empresas->Fields(0)->AsInteger();
        const QString texto = QString::number(codigo) + L(" - ") + empresas->Fields(1)->AsString();
        if (codigo == padrao) {
            opcoes.prepend(texto);
            codigos.prepend(codigo);
        } else {
            opcoes << texto;
            codigos << codigo;
        }
    }
    int escolhida = -1;
    if (!Ndialogs::nInputQueryListBox(L("Selecione a Empresa..."), opcoes, escolhida))
        Abort();
    // A position outside the list, such as the initial -1, becomes company 0, which the next test
    // refuses.
    const int empresa = escolhida >= 0 && escolhida < codigos.size() ? codigos.at(escolhida) : 0;
    if (empresa == 0)
        throw EnException(L("Empresa Selecionada é Inválida. Verifique!"));
    // Codes, kinds and classifications are copied unchanged in one statement, without passing
    // through the dataset events that check a centre typed by hand.
    Nutildb::ExecutarSQLDireto(L("insert into FPRCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, "
                                 "DESCRCENTROCUSTO) select CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, "
                                 "DESCRCENTROCUSTO from CENTROCUSTO where CODIGOEMPRESA = ?"),
                               {empresa}, &Conexao());
    // The rows were inserted behind the dataset, which shows them only after reading again.
    Refresh();
}

KALVO_REGISTER_CLASS(TnFprDMFPRCENTROCUSTO);

TnRecursoDM TnFprDCFPRCENTROCUSTO::Recurso()
{
    TnRecursoDM r;
    r.Caption = kCaption;
    r.CadCons = L("nFprDMFprCentroCusto");
    r.TipoForm = ntfConGrid;
    r.nLogChanges = false;
    // The alias reuses the description's name for a combined text: an analytic centre 1.01 named
    // Vendas reads "1.01  .  Vendas", and a synthetic one has a blank in place of the dot. A kind
    // other than 1 or 2 would make the whole text null, because concatenating null gives null.
    r.CommandText = L("select CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CAST((CLASSIFCENTROCUSTO || '  ' || case "
                      "TIPOCENTROCUSTO WHEN 1 then ' ' WHEN 2 then '.' end || '  ' || DESCRCENTROCUSTO) AS "
                      "VARCHAR(200)) DESCRCENTROCUSTO, CLASSIFCENTROCUSTO from FPRCENTROCUSTO ORDER BY "
                      "CODIGOCENTROCUSTO");
    // Since the combined text begins with the classification, ordering by it follows the tree
    // rather than the names.
    r.Indexs = {{L("Classificação / Descrição"), L("DESCRCENTROCUSTO")}, {L("Centro Custo"), L("CODIGOCENTROCUSTO")}};
    r.Menu({7, 51, 52, 53, 54}, L("01 Cadastros\\40 Contas / Centro de Custo"), kCaption, 15);
    r.DefAdic.Menus.last().separador = true;
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOCENTROCUSTO")).Label(L("Centro Custo")).Tipagem(TnFieldType::LargeInt);
    r.Campo(L("TIPOCENTROCUSTO")).Label(L("S/A")).Combo({L("S=1"), L("A=2")}).Tipagem(TnFieldType::SmallInt);
    r.Campo(L("DESCRCENTROCUSTO")).Label(L("Classificação / Descrição")).Tipagem(TnFieldType::String, 200).Largura(60);
    r.Campo(L("CLASSIFCENTROCUSTO")).Label(L("Classificação")).Tipagem(TnFieldType::String, 50).Oculto();
    r.SemControleDireito();
    return r;
}

KALVO_REGISTER_CLASS(TnFprDCFPRCENTROCUSTO);
