// Withholding exceptions: the tax-group check and the resources the three families share.
#include "billing/model/KalvoDMExcecao.h"

#include "billing/model/KalvoDMCfgEscritorio.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"

namespace
{

// The browse side of a resource: a read-only grid paired with its entity, one menu entry without menu item.
void TornarBrowse(TnRecursoDM &r, const QString &entidade, const QString &categoria, const QString &caption, int index)
{
    // The resource arrives with the entity's settings, so what differs in a browse is overwritten
    // here. CadCons turns round: the entity names its DC class, the browse names its DM class.
    r.TipoForm = ntfConGrid;
    r.CadCons = entidade;
    r.nLogChanges = false;
    // Clearing first leaves the browse with a single entry, the one added next, and that is the
    // entry Menus.last() then changes.
    r.DefAdic.Menus.clear();
    r.Menu({7}, categoria, caption, index);
    r.DefAdic.Menus.last().criarMenu = false;
    // Covers just the fields present at this moment, so a resource must have its fields before it
    // is turned into a browse; one added later keeps its own AutoIncrementar.
    for (TnCampoRecurso &c : r.Campos)
        c.Definicao.AutoIncrementar = false;
}

} // namespace

namespace KalvoExcecao
{

const TnFamilia &ISS()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference,
    // and a caller running during static initialization still finds it filled. The values follow
    // the field order of TnFamilia, where the three indexes are plain ints: a swap would compile
    // and misplace the menu entries.
    static const TnFamilia f{L("ISS"), L("3.01"), 15, 16, 32};
    return f;
}

const TnFamilia &IRRF()
{
    static const TnFamilia f{L("IRRF"), L("1.02"), 20, 21, 31};
    return f;
}

const TnFamilia &INSS()
{
    static const TnFamilia f{L("INSS"), L("4.02"), 22, 23, 33};
    return f;
}

bool ImpostoDoGrupo(const QVariant &codigo, const QVariant &variacao, const QString &grupo, TnDMConexao *con)
{
    // Half a key cannot identify a tax, so a null code or variation answers false without a query.
    if (nValor::IsNull(codigo) || nValor::IsNull(variacao))
        return false;
    const QVariant g = nDMSQLDataSet::PegarValorCampo(
        L("IMPOSTO"), L("CODIGOGRUPOIMPOSTO"), L("CODIGOIMPOSTO = ? and VARIACAOIMPOSTO = ?"),
        {nValor::AsInteger(codigo, L("CODIGOIMPOSTO")), nValor::AsInteger(variacao, L("VARIACAOIMPOSTO"))}, con);
    const QString texto = nValor::AsString(g).trimmed();
    // The dot keeps neighbouring groups apart: for "3.01", both "3.01" and "3.01.05" match, while
    // "3.010" does not. A tax that was not found, or has a blank group, gives an empty text and
    // fails.
    return !texto.isEmpty() && (texto == grupo || texto.startsWith(grupo + u'.'));
}

void ValidarImposto(TnDMClientDataSet &dm, const TnFamilia &familia)
{
    const TnField *codigo = dm.Campo(L("CODIGOIMPOSTO"));
    // A disabled or empty code passes without a check; this rule does not make the code mandatory.
    if (!dm.EdEnabledField(L("CODIGOIMPOSTO")) || codigo->IsNull())
        return;
    // A filled code with a null variation also ends here, because ImpostoDoGrupo answers false for
    // it. The error is tied to the code field even when the variation is the wrong half.
    if (!ImpostoDoGrupo(codigo->Value(), dm.Campo(L("VARIACAOIMPOSTO"))->Value(), familia.grupo, &dm.Conexao()))
        throw EnField(L("CODIGOIMPOSTO"), KalvoCfgEscritorioTextos::ImpostoIncorreto(familia.sigla, familia.grupo));
}

QString CampoCodigo(const TnFamilia &f)
{
    // Table columns, resource fields and primary keys all rely on this spelling, so the sigla must
    // match the suffix used in the table definitions.
    return L("CODIGOEXCECAO") + f.sigla;
}

TnRecursoDM RecursoExcecao(const TnFamilia &f)
{
    const QString codigo = CampoCodigo(f);
    const QString caption = L("Exceções ") + f.sigla;
    TnRecursoDM r;
    r.Tabela = L("EXCECAO") + f.sigla;
    r.Caption = caption;
    r.CadCons = L("KalvoDCExcecao") + f.sigla;
    r.DefAdic.Ordem = L("CodigoExcecao") + f.sigla;
    r.Menu({7}, L("10 Configurações"), caption, f.indexExcecao);
    // 32767 is the largest value of the SmallInt column that stores the code.
    r.Campo(codigo).Dicionario(codigo).Label(L("Código")).AutoIncrementar().Faixa(1, 32767);
    return r;
}

void CamposImposto(TnRecursoDM &r)
{
    // The tax is identified by code and variation together, so the lookup links both fields.
    // LinkKeyFields is assigned last because it is a plain member of Definicao and ends the call
    // chain.
    r.Campo(L("CODIGOIMPOSTO"))
        .Dicionario(L("CODIGOIMPOSTO"))
        .Label(L("Imposto"))
        .Lookup(L("DrunvelDCImposto"), L("CODIGOIMPOSTO;VARIACAOIMPOSTO"), L("DESCRIMPOSTO"))
        .Definicao.LinkKeyFields = L("CODIGOIMPOSTO;VARIACAOIMPOSTO");
    r.Campo(L("VARIACAOIMPOSTO")).Dicionario(L("VARIACAOIMPOSTO")).Label(L("Variação"));
}

TnRecursoDM RecursoExcecaoRetencao(const TnFamilia &f)
{
    TnRecursoDM r = RecursoExcecao(f);
    CamposImposto(r);
    // The sigla completes the column names: IRRF gives DESCREXCECAOIRRF and ALIQIRRF, which must
    // exist in that family's table.
    r.Campo(L("DESCREXCECAO") + f.sigla).Label(L("Descrição Exceção ") + f.sigla);
    r.Campo(L("ALIQ") + f.sigla).Label(L("Alíquota %1 (%)").arg(f.sigla)).Formato(L("##0.00"));
    return r;
}

void CriarDetalheServicos(TnDMClientDataSet &dm, const TnFamilia &f)
{
    // The detail class is found by name, so INSS needs a registered
    // TKalvoDMExcecaoINSSServicoEscrit; renaming the class means changing this text too.
    dm.CriarDetalhe(L("TKalvoDMExcecao%1ServicoEscrit").arg(f.sigla), CampoCodigo(f),
                    L("Exceção %1 x Serviço do Escritório").arg(f.sigla));
}

TnRecursoDM RecursoExcecaoBrowse(const TnFamilia &f, TnRecursoDM r)
{
    // `r` is the caller's copy of the entity's resource, so these changes do not reach the entity.
    TornarBrowse(r, L("KalvoDMExcecao") + f.sigla, L("10 Configurações\\00 Consultas"), L("Exceções ") + f.sigla,
                 f.indexExcecao);
    return r;
}

TnRecursoDM RecursoServicoEscrit(const TnFamilia &f, bool browse)
{
    const QString codigo = CampoCodigo(f);
    const QString caption = L("Exceção %1 x Serviço do Escritório").arg(f.sigla);
    TnRecursoDM r;
    r.Tabela = L("EXCECAO%1SERVICOESCRIT").arg(f.sigla);
    r.Caption = caption;
    r.TipoForm = ntfCadGrid;
    r.CadCons = L("KalvoDCExcecao%1ServicoEscrit").arg(f.sigla);
    r.DefAdic.Ordem = L("CodigoExcecao%1, CodigoServicoEscrit").arg(f.sigla);
    r.Menu({7}, L("10 Configurações"), caption, f.indexServico);
    // Must follow the Menu call, since it changes the entry that call has just added.
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(codigo).Dicionario(codigo).Label(L("Exceção %1").arg(f.sigla)).Oculto();
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Dicionario(L("CODIGOSERVICOESCRIT"))
        .Label(L("Serviço"))
        .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"));
    r.Campo(L("BASE") + f.sigla).Label(L("Base ") + f.sigla).Combo({L("Soma=1"), L("Diminui=-1"), L("Ignora=0")});
    // Comes after the last field, so that TornarBrowse reaches them all; it also replaces the
    // CadCons and menu entry set above.
    if (browse)
        TornarBrowse(r, L("KalvoDMExcecao%1ServicoEscrit").arg(f.sigla), L("10 Configurações\\00 Consultas"), caption,
                     f.indexServico);
    return r;
}

TnRecursoDM RecursoContrato(const TnFamilia &f, bool browse)
{
    const QString codigo = CampoCodigo(f);
    const QString caption = L("Serviço do Contrato x Exceção ") + f.sigla;
    TnRecursoDM r;
    r.Tabela = L("SERVICOCONTRATOEXCECAO") + f.sigla;
    r.Caption = caption;
    r.TipoForm = ntfCadGrid;
    r.CadCons = L("KalvoDCServicoContratoExcecao") + f.sigla;
    r.DefAdic.Ordem = L("CodigoEscrit, CodigoCliente, CodigoExcecao") + f.sigla;
    r.Menu({7}, L("01 Cadastros\\20 Clientes"), caption, f.indexContrato);
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOESCRIT"))
        .Dicionario(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Lookup(L("nMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
    r.Campo(L("CODIGOCLIENTE")).Dicionario(L("CODIGOCLIENTE")).Label(L("Cliente")).Oculto();
    // The lookup opens the browse of the same family and shows the description, so the link
    // displays text while storing the code.
    r.Campo(codigo)
        .Dicionario(codigo)
        .Label(L("Exceção ") + f.sigla)
        .Lookup(L("KalvoDCExcecao") + f.sigla, codigo, L("DESCREXCECAO") + f.sigla);
    if (browse)
        TornarBrowse(r, L("KalvoDMServicoContratoExcecao") + f.sigla, L("01 Cadastros\\20 Clientes\\00 Consultas"),
                     caption, f.indexContrato);
    return r;
}

} // namespace KalvoExcecao
