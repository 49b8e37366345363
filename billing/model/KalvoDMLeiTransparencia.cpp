// Tax-transparency text templates: table resource, macro insertion and the two browses.
#include "billing/model/KalvoDMLeiTransparencia.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"

#include <algorithm>

namespace
{

// Tells templates with macros from plain ones by looking for a bracket in the text, and lets the
// user append macros to a template. One SQL expression decides the kind, both for a single stored
// code and for the TIPO column of the second browse, so the two answers agree. The two browses
// start from the same resource and then set their own query. The macro list and the button handler
// depend on each other: the handler cuts the token out of the caption at its bracket.
const QString kCategoriaConsultas = QStringLiteral("02 Cadastros\\55 Serviços/00 Consultas");

TnRecursoDM RecursoConsulta()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Lei Transparência");
    r.CadCons = L("KalvoDMLeiTransparencia");
    r.nLogChanges = false;
    r.Indexs = {{L("Lei Transparência"), L("CODIGOLEITRANSP")}};
    r.Menu({7}, kCategoriaConsultas, L("Lei Transparência"));
    // Acts on the entry that the Menu call just above added, so it has to stay right after it.
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOLEITRANSP")).Label(L("Código")).Tipagem(TnFieldType::Integer);
    r.Campo(L("DESCRLEITRANSP")).Label(L("Descrição")).Tipagem(TnFieldType::String, 300).Largura(60);
    return r;
}

} // namespace

// The column name goes into the SQL as text, so it must come from code and not from input. A text
// with "[ValorFederal]" yields 0 and "Tributos aproximados" yields 1; a null text matches neither
// pattern and yields 1 as well. QString::arg fills both %1 marks and leaves the wildcards alone,
// because no digit follows them.
QString KalvoSQLTipoLeiTransparencia(const QString &coluna)
{
    // "[" and "]" are escaped so that no database reads them as a character class.
    return L("case when %1 like '%![%' escape '!' or %1 like '%!]%' escape '!' then 0 else 1 end").arg(coluna);
}

int KalvoTipoLeiTransparencia(int codigo, TnDMConexao *con)
{
    Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(L("select %1 as TIPO from LEITRANSPARENCIA where CODIGOLEITRANSP = ?")
                                                    .arg(KalvoSQLTipoLeiTransparencia(L("DESCRLEITRANSP"))),
                                                {codigo}, con);
    if (ds->IsEmpty() || ds->Fields(0)->IsNull())
        return 0;
    return nValor::AsInteger(ds->Fields(0)->Value(), L("TIPO"));
}

// ---------------------------------------------------------------- entity

TnRecursoDM TKalvoDMLeiTransparencia::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("LEITRANSPARENCIA");
    r.Caption = L("Lei Transparência");
    r.CadCons = L("KalvoDCLeiTransparencia");
    r.DefAdic.Ordem = L("CodigoLeiTransp");
    r.Menu({7}, L("02 Cadastros\\35 Serviços"), L("Lei Transparência"), 15);
    r.Campo(L("CODIGOLEITRANSP")).Label(L("Código")).Requerido().Dicionario(L("CODIGOLEITRANSP")).AutoIncrementar();
    {
        TnCampoRecurso &c = r.Campo(L("DESCRLEITRANSP")).Label(L("Descrição")).Requerido();
        // The handler is bound by its name as text; renaming the method means changing this string
        // too, and the compiler will not notice a mismatch.
        c.Definicao.OnButtonClick = L("nClientDataSetDESCRLEITRANSPDefIntButtonClick");
    }
    return r;
}

QStringList TKalvoDMLeiTransparencia::Macros()
{
    // The first "[" of an entry must open its token, since the button handler takes all from there
    // on.
    QStringList m = {L("Alíquota % Federal [AliquotaFederal]"),
                     L("Alíquota % Exp/Imp [AliquotaExpImp]"),
                     L("Alíquota % Estadual [AliquotaEstadual]"),
                     L("Alíquota % Municipal [AliquotaMunicipal]"),
                     L("Valor R$ Federal [ValorFederal]"),
                     L("Valor R$ Exp/Imp [ValorExpImp]"),
                     L("Valor R$ Estadual [ValorEstadual]"),
                     L("Valor R$ Municipal [ValorMunicipal]"),
                     L("Fonte [Fonte]"),
                     L("UF [SiglaEstado]"),
                     L("Chave [Chave]")};
    std::sort(m.begin(), m.end());
    return m;
}

void TKalvoDMLeiTransparencia::nClientDataSetDESCRLEITRANSPDefIntButtonClick()
{
    TnClientDataSet *ds = nClientDataSet();
    if (ds->IsEmpty() && ds->State() != dsInsert)
        return;
    QString escolhido;
    if (!Ndialogs::nInputQueryListBox(L("Dicionários"), Macros(), escolhido))
        return;
    const qsizetype abre = escolhido.indexOf(u'[');
    if (abre < 0)
        return;
    // Comes after the picker, so cancelling leaves a browsed record out of edit mode.
    if (ds->State() != dsEdit && ds->State() != dsInsert)
        ds->Edit();
    TnField *texto = Campo(L("DESCRLEITRANSP"));
    // The token goes to the end with its brackets and no space: picking "Fonte [Fonte]" adds
    // "[Fonte]". With a limit of 300, a text of 295 characters plus these 7 makes 302 and is
    // refused.
    const QString novo = texto->AsString() + escolhido.mid(abre);
    // A token that does not fit is refused rather than cut.
    if (texto->Size() > 0 && novo.size() > texto->Size())
        throw EnField(L("DESCRLEITRANSP"), L("O texto da lei da transparência não comporta o dicionário escolhido."));
    texto->SetAsString(novo);
}

KALVO_REGISTER_CLASS(TKalvoDMLeiTransparencia);

// ---------------------------------------------------------------- browses

TnRecursoDM TKalvoDCLeiTransparencia::Recurso()
{
    TnRecursoDM r = RecursoConsulta();
    r.CommandText = L("select t_t.CODIGOLEITRANSP, t_t.DESCRLEITRANSP from LEITRANSPARENCIA t_t "
                      "order by t_t.CODIGOLEITRANSP");
    r.SemControleDireito();
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCLeiTransparencia);

TnRecursoDM TKalvoDCLeiTransparenciaTipo::Recurso()
{
    TnRecursoDM r = RecursoConsulta();
    r.CommandText = L("select t_t.CODIGOLEITRANSP, t_t.DESCRLEITRANSP, %1 as TIPO from LEITRANSPARENCIA t_t "
                      "order by t_t.CODIGOLEITRANSP")
                        .arg(KalvoSQLTipoLeiTransparencia(L("t_t.DESCRLEITRANSP")));
    r.Campo(L("TIPO")).Label(L("Tipo")).Tipagem(TnFieldType::Integer).Oculto();
    r.SemControleDireito();
    return r;
}

void TKalvoDCLeiTransparenciaTipo::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    // TIPO stays in the dataset for code to read, though the grid does not show it.
    Campo(L("TIPO"))->SetVisible(false);
}

KALVO_REGISTER_CLASS(TKalvoDCLeiTransparenciaTipo);
