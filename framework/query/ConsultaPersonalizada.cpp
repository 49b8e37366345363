// The custom-query builder's model: entities and their fields, joins, the assembled select, the two processes.
#include "framework/query/ConsultaPersonalizada.h"
#include "framework/core/Literal.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Schema.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/Editores.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace
{

// Identifiers reach the select only from declarations; this keeps anything else out all the same.
bool IdentificadorValido(const QString &nome)
{
    // Static, so the pattern is compiled once. It needs at least one character and no leading
    // digit: "NOME_1" passes, while "1NOME", "A B" and an empty name fail.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

// Hands the name back unchanged and unquoted, so the call can sit inside a concatenation; a bad
// name leaves by exception before any text is built with it.
QString Ident(const QString &nome)
{
    if (!IdentificadorValido(nome))
        throw EnException(L("Nome inválido na consulta: \"%1\".").arg(nome));
    return nome;
}

// The value typed for a condition, in the field's type.
QVariant ValorCondicao(const TnCampoConsulta &campo, const QString &texto)
{
    const QString t = texto.trimmed();
    // Declared to return QVariant although it throws on every call, so that it can be the other
    // branch of the conditional returns below.
    const auto recusar = [&](const QString &tipo) -> QVariant {
        throw EnException(L("O valor \"%1\" de \"%2\" não é %3.").arg(texto, campo.Caption, tipo));
    };
    switch (campo.Tipo) {
    case TnFieldType::Integer:
    case TnFieldType::SmallInt:
    case TnFieldType::LargeInt: {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        return ok ? QVariant(v) : recusar(L("um número inteiro"));
    }
    case TnFieldType::Decimal:
    case TnFieldType::Float: {
        QString n = t;
        // A comma marks the Brazilian form: "1.234,56" loses its dots and becomes "1234.56".
        // Without a comma the dots stay, so "12.5" is read as twelve and a half. The order
        // matters, because removing dots after the replacement would also remove the new decimal
        // point.
        if (n.contains(QLatin1Char(',')))
            n = n.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        const std::optional<Decimal> d = Decimal::TryParse(n);
        return d ? d->ToVariant() : recusar(L("um número"));
    }
    case TnFieldType::Date:
    case TnFieldType::DateTime: {
        // DateTime fields take the same format as Date ones, so a typed time makes the text
        // invalid and it is refused.
        const QDate d = QDate::fromString(t, L("dd/MM/yyyy"));
        return d.isValid() ? QVariant(d) : recusar(L("uma data (dd/mm/aaaa)"));
    }
    case TnFieldType::Boolean:
        // No refusal here: "1" and "Sim" in any letter case give true, and any other text, empty
        // included, gives false.
        return QVariant(t == L("1") || t.compare(L("Sim"), Qt::CaseInsensitive) == 0);
    default:
        return t;
    }
}

// The backslash has to go first, otherwise the ones added for % and _ would be doubled in turn.
// "5%_a" becomes "5\%\_a", which matches literally under the escape clause that MontarSQL writes.
QString EscaparLike(QString t)
{
    t.replace(QLatin1Char('\\'), L("\\\\"));
    t.replace(QLatin1Char('%'), L("\\%"));
    t.replace(QLatin1Char('_'), L("\\_"));
    return t;
}

QHash<int, TnFabricaConsulta> &Fabricas()
{
    // Built on the first call, so a factory can be registered during static initialisation of
    // another unit, whatever the order of the units.
    static QHash<int, TnFabricaConsulta> f;
    return f;
}

} // namespace

QStringList StrToStrArray(const QString &texto, QChar separador)
{
    // Blank pieces are dropped and the others trimmed, in their original order: "a; ;b" split at
    // ';' gives "a" and "b". Empty text gives an empty list.
    QStringList out;
    for (const QString &p : texto.split(separador))
        if (!p.trimmed().isEmpty())
            out.append(p.trimmed());
    return out;
}

QList<QPair<TnOperadorConsulta, QString>> nOperadoresConsulta()
{
    // An operator added here also needs its case or its entry in the operator table of MontarSQL;
    // without it the lookup there yields an empty string and the condition has no operator.
    return {{TnOperadorConsulta::Igual, L("igual a")},   {TnOperadorConsulta::Diferente, L("diferente de")},
            {TnOperadorConsulta::Maior, L("maior que")}, {TnOperadorConsulta::MaiorIgual, L("maior ou igual a")},
            {TnOperadorConsulta::Menor, L("menor que")}, {TnOperadorConsulta::MenorIgual, L("menor ou igual a")},
            {TnOperadorConsulta::Contem, L("contém")},   {TnOperadorConsulta::ComecaCom, L("começa com")},
            {TnOperadorConsulta::Vazio, L("está vazio")}};
}

// ---------------------------------------------------------------- the query

const TnCampoConsulta *TnEntidadeConsulta::Campo(const QString &nome) const
{
    // The pointer leads into Campos itself, so it holds only while that list is left unchanged.
    // Null means no such field, and the callers here test for it.
    for (const TnCampoConsulta &c : Campos)
        if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

TnEntidadeConsulta &TnConsultaPersonalizada::AdicionarEntidade(const TnTabelaConsulta &tabela)
{
    // The module is created just to read its table name, caption and field declarations, and is
    // destroyed when this method returns.
    std::unique_ptr<TnComponent> obj(CriarDMNovo(tabela.Classe));
    // Covers both failures in one test: casting a null object gives null, and so does an object of
    // another class, which the unique_ptr then frees as the exception leaves.
    auto *dm = dynamic_cast<TnDMClientDataSet *>(obj.get());
    if (!dm)
        throw EnException(L("A entidade %1 não está disponível para consultas.").arg(tabela.Classe));
    auto e = std::make_unique<TnEntidadeConsulta>();
    // The counter doesn't go back when an entity is removed: after E1 and E2, dropping E2 still
    // makes the next one E3, so aliases don't repeat until Limpar. The alias must stay free of
    // underscores, because TnConstrutorConsultaPersonalizada::Executar cuts result names at the
    // first one.
    e->Alias = L("E%1").arg(FProximo++);
    e->Origem = tabela;
    e->Tabela = Ident(tabela.Tabela.isEmpty() ? dm->Recurso().Tabela : tabela.Tabela);
    e->Caption = !tabela.Caption.isEmpty()          ? tabela.Caption
                 : !dm->Recurso().Caption.isEmpty() ? dm->Recurso().Caption
                                                    : tabela.Classe;
    // May be null when the schema doesn't know the table; the column check in the loop is then
    // skipped and the fields are taken on the other criteria alone.
    const TnTableDef *def = TnSchema::Instance().Find(e->Tabela);
    const TnClientDataSet *ds = dm->nClientDataSet();
    for (int i = 0; ds && i < ds->FieldCount(); ++i) {
        const TnField *f = ds->Fields(i);
        // Naming a field in the declaration brings in a hidden one, but doesn't override the
        // exclusion of encrypted fields or of names that can't be written in the select.
        const bool pedido = tabela.Campos.contains(f->FieldName(), Qt::CaseInsensitive);
        if ((!f->Visible() && !pedido) || f->Definicao().Criptografar || !IdentificadorValido(f->FieldName()))
            continue;
        if (def && !def->FindColumn(f->FieldName()))
            continue; // calculated or looked-up fields are not columns of the table
        e->Campos.append({f->FieldName().toUpper(), f->DisplayLabel(), f->DataType(), f->Definicao()});
    }
    // Entities are held by pointer, so the returned reference survives later additions to the
    // vector. It ends with RemoverEntidade or Limpar.
    FEntidades.push_back(std::move(e));
    return *FEntidades.back();
}

void TnConsultaPersonalizada::RemoverEntidade(const QString &alias)
{
    // Generic because columns, conditions and entities all carry an Alias. The columns must go
    // along with the entity: MontarSQL dereferences the entity of each chosen column without
    // testing it.
    const auto mesma = [&](const auto &x) { return x.Alias.compare(alias, Qt::CaseInsensitive) == 0; };
    FColunas.removeIf(mesma);
    FCondicoes.removeIf(mesma);
    std::erase_if(FEntidades, [&](const std::unique_ptr<TnEntidadeConsulta> &e) { return mesma(*e); });
}

void TnConsultaPersonalizada::Limpar()
{
    FColunas.clear();
    FCondicoes.clear();
    FEntidades.clear();
    // Numbering restarts at E1, so an alias kept from before the clearing may later name a
    // different entity.
    FProximo = 1;
}

TnEntidadeConsulta *TnConsultaPersonalizada::FindDM(const QString &classe, const QString &tipo) const
{
    // The first match in order of addition wins when a class was added more than once; an empty
    // tipo accepts whichever type the entity has.
    for (const auto &e : FEntidades)
        if (e->Origem.Classe.compare(classe, Qt::CaseInsensitive) == 0 &&
            (tipo.isEmpty() || e->Origem.Tipo.compare(tipo, Qt::CaseInsensitive) == 0))
            return e.get();
    return nullptr;
}

TnEntidadeConsulta *TnConsultaPersonalizada::Entidade(const QString &alias) const
{
    for (const auto &e : FEntidades)
        if (e->Alias.compare(alias, Qt::CaseInsensitive) == 0)
            return e.get();
    return nullptr;
}

QList<TnEntidadeConsulta *> TnConsultaPersonalizada::Entidades() const
{
    // The pointers are borrowed, FEntidades keeps ownership. The order is that of addition, and
    // MontarSQL and TipoConsulta take the first as the main entity.
    QList<TnEntidadeConsulta *> out;
    for (const auto &e : FEntidades)
        out.append(e.get());
    return out;
}

void TnConsultaPersonalizada::AdicionarColuna(const QString &alias, const QString &campo)
{
    TnEntidadeConsulta *e = Entidade(alias);
    if (!e || !e->Campo(campo))
        throw EnException(L("O campo %1 não faz parte da consulta.").arg(campo));
    // Stores the entity's own spelling rather than the caller's, so the names in the select don't
    // depend on how the caller typed them.
    FColunas.append({e->Alias, e->Campo(campo)->Nome});
}

void TnConsultaPersonalizada::AdicionarCondicao(const TnCondicaoConsulta &condicao)
{
    TnEntidadeConsulta *e = Entidade(condicao.Alias);
    if (!e || !e->Campo(condicao.Campo))
        throw EnException(L("O campo %1 não faz parte da consulta.").arg(condicao.Campo));
    // Works on a copy to normalise alias and field name. The typed value isn't examined here; it
    // is converted in MontarSQL, so a wrong number or date shows up when the select is assembled.
    TnCondicaoConsulta c = condicao;
    c.Alias = e->Alias;
    c.Campo = e->Campo(condicao.Campo)->Nome;
    FCondicoes.append(c);
}

// ---------------------------------------------------------------- the constructor

TnConstrutorConsultaPersonalizada::TnConstrutorConsultaPersonalizada(TnConsultaPersonalizada &consulta,
                                                                     TnpqPowerParam *panel)
    : FConsulta(consulta), FPanel(panel)
{
}

TnConstrutorConsultaPersonalizada::~TnConstrutorConsultaPersonalizada() = default;

// With this empty body there are no links, so a query of one entity works and a second entity
// makes MontarSQL throw for lack of a path to it.
void TnConstrutorConsultaPersonalizada::OnIncluirJoinLigacao(TnJoinList &, const QString &) {}

TnJoinList TnConstrutorConsultaPersonalizada::Joins(const QString &tipo)
{
    // A fresh list on each call, so links from an earlier assembly don't pile up or point at
    // entities since removed.
    TnJoinList joins;
    OnIncluirJoinLigacao(joins, tipo);
    return joins;
}

QString TnConstrutorConsultaPersonalizada::MontarSQL(const QString &tipo, QVariantList &params)
{
    // The list must end up with one value per "?" in the text, in the same order. That is why each
    // condition below appends its text and its value together.
    params.clear();
    const QList<TnEntidadeConsulta *> entidades = FConsulta.Entidades();
    if (entidades.isEmpty())
        throw EnException(L("Escolha a entidade da consulta."));
    TnEntidadeConsulta *principal = entidades.first();

    QStringList colunas;
    // Column NOME of E1 comes out as "E1.NOME as E1_NOME". The prefix keeps equal names from two
    // entities apart and lets Executar find the field again.
    const auto coluna = [&](const TnEntidadeConsulta &e, const QString &campo) {
        colunas.append(Ident(e.Alias) + QLatin1Char('.') + Ident(campo) + L(" as ") + e.Alias + QLatin1Char('_') +
                       campo);
    };
    // No chosen column means all fields of the main entity; joined entities then contribute none.
    if (FConsulta.Colunas().isEmpty()) {
        for (const TnCampoConsulta &c : principal->Campos)
            coluna(*principal, c.Nome);
    } else {
        for (const TnColunaConsulta &c : FConsulta.Colunas())
            coluna(*FConsulta.Entidade(c.Alias), c.Campo);
    }
    if (colunas.isEmpty())
        throw EnException(L("Escolha ao menos uma coluna."));

    // Each entity after the main one comes in by the first complete link that reaches it from one already joined.
    QString sql =
        L("select ") + colunas.join(L(", ")) + L(" from ") + principal->Tabela + QLatin1Char(' ') + principal->Alias;
    const TnJoinList joins = Joins(tipo);
    QSet<const TnEntidadeConsulta *> juntas{principal};
    // Repeats because links may come in any order. With E2-E3 listed before E1-E2, the first pass
    // skips E2-E3 and joins E2, the second joins E3, and the third adds nothing and ends the loop.
    // It must end, since a further pass needs a newly joined entity.
    for (bool avancou = true; avancou;) {
        avancou = false;
        for (const TJoinTable &j : joins.Links) {
            // A link lacking an entity, without fields or with lists of unequal length is passed
            // over silently; the pairing by index below relies on equal sizes.
            if (!j.Primeira || !j.Segunda || j.CamposPrimeira.isEmpty() ||
                j.CamposPrimeira.size() != j.CamposSegunda.size())
                continue;
            const bool temPrimeira = juntas.contains(j.Primeira), temSegunda = juntas.contains(j.Segunda);
            // With both sides joined, the link would bring the same alias in twice; with neither,
            // its "on" would name an alias not yet in the select. The latter is tried again in the
            // next pass.
            if (temPrimeira == temSegunda)
                continue;
            const TnEntidadeConsulta *nova = temPrimeira ? j.Segunda : j.Primeira;
            QStringList on;
            for (int i = 0; i < j.CamposPrimeira.size(); ++i)
                on.append(j.Primeira->Alias + QLatin1Char('.') + Ident(j.CamposPrimeira[i]) + L(" = ") +
                          j.Segunda->Alias + QLatin1Char('.') + Ident(j.CamposSegunda[i]));
            // A left join keeps rows of the main entity that have no match on the other side,
            // though a condition on the joined entity can still drop them.
            sql += L(" left join ") + nova->Tabela + QLatin1Char(' ') + nova->Alias + L(" on ") + on.join(L(" and "));
            juntas.insert(nova);
            avancou = true;
        }
    }
    // An entity no link reached stops the assembly instead of being left out, since columns or
    // conditions might refer to its alias.
    for (const TnEntidadeConsulta *e : entidades)
        if (!juntas.contains(e))
            throw EnException(L("Nenhuma ligação leva de %1 a %2.").arg(principal->Caption, e->Caption));

    QStringList where;
    for (const TnCondicaoConsulta &c : FConsulta.Condicoes()) {
        const TnEntidadeConsulta *e = FConsulta.Entidade(c.Alias);
        const TnCampoConsulta *campo = e ? e->Campo(c.Campo) : nullptr;
        if (!campo)
            throw EnException(L("O campo %1 não faz parte da consulta.").arg(c.Campo));
        const QString col = e->Alias + QLatin1Char('.') + Ident(campo->Nome);
        // Used for the emptiness test only: a text column counts an empty string as empty too,
        // while comparing a number or date with '' would not fit its type.
        const bool texto = campo->Tipo == TnFieldType::String || campo->Tipo == TnFieldType::FixedChar ||
                           campo->Tipo == TnFieldType::Memo;
        switch (c.Operador) {
        // Adds no parameter. The continue inside this switch moves on to the next condition, past
        // the general comparison below.
        case TnOperadorConsulta::Vazio:
            where.append(texto ? L("(%1 is null or %1 = '')").arg(col) : col + L(" is null"));
            continue;
        // Both sides are lowered, so case doesn't count. "Jo" becomes "%jo%" for Contem and "jo%"
        // for ComecaCom; the value is escaped before the outer % signs are added, which keeps
        // those as wildcards.
        case TnOperadorConsulta::Contem:
        case TnOperadorConsulta::ComecaCom:
            where.append(L("lower(%1) like ? escape '\\'").arg(col));
            params.append(QString((c.Operador == TnOperadorConsulta::Contem ? L("%") : QString()) +
                                  EscaparLike(c.Valor.trimmed().toLower()) + L("%")));
            continue;
        default:
            break;
        }
        static const QHash<int, QString> ops{
            {int(TnOperadorConsulta::Igual), L("=")}, {int(TnOperadorConsulta::Diferente), L("<>")},
            {int(TnOperadorConsulta::Maior), L(">")}, {int(TnOperadorConsulta::MaiorIgual), L(">=")},
            {int(TnOperadorConsulta::Menor), L("<")}, {int(TnOperadorConsulta::MenorIgual), L("<=")}};
        where.append(col + QLatin1Char(' ') + ops.value(int(c.Operador)) + L(" ?"));
        // The value travels as a parameter, not in the text. ValorCondicao throws if it doesn't
        // fit the field, and the whole assembly is abandoned.
        params.append(ValorCondicao(*campo, c.Valor));
    }
    if (!where.isEmpty())
        sql += L(" where ") + where.join(L(" and "));
    return sql;
}

Nutildb::TnSQLResult TnConstrutorConsultaPersonalizada::Executar(const QString &tipo)
{
    QVariantList params;
    const QString sql = MontarSQL(tipo, params);
    // Result columns carry the alias_field names given in MontarSQL; the loop after this turns
    // them back into entity and field to dress the result.
    Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(sql, params);
    // Labels and value lists as the entities show them.
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TnField *f = ds->Fields(i);
        const QString nome = f->FieldName();
        // The first underscore is the separator, since field names may have their own:
        // "E2_DATA_INICIO" splits into "E2" and "DATA_INICIO". Both lookups ignore case, so a
        // database that changes the case of names does no harm.
        const qsizetype sep = nome.indexOf(QLatin1Char('_'));
        const TnEntidadeConsulta *e = sep > 0 ? FConsulta.Entidade(nome.left(sep)) : nullptr;
        const TnCampoConsulta *c = e ? e->Campo(nome.mid(sep + 1)) : nullptr;
        if (!c)
            continue;
        // Fields of the main entity show their plain caption; those of the others get the entity's
        // caption in front, so that equal captions can be told apart.
        f->SetDisplayLabel(e == FConsulta.Entidades().first() ? c->Caption : e->Caption + L(" - ") + c->Caption);
        f->Definicao() = c->Definicao;
    }
    return ds;
}

// ---------------------------------------------------------------- the configurator's catalogue

void TnFrmConfiguradorConsultaPersonalizada::AddTabela(const QString &classe, const QString &grupo, const QString &tipo,
                                                       const QString &extra, const QString &caption,
                                                       const QString &tabela, const QStringList &campos)
{
    FTabelas.append({classe, grupo, tipo, extra, caption, tabela, campos});
}

QList<TnTabelaConsulta> TnFrmConfiguradorConsultaPersonalizada::TabelasDisponiveis() const
{
    QList<TnTabelaConsulta> out;
    // Entries whose class isn't registered or has no factory are left out of the offer, but stay
    // in FTabelas and appear if the class is registered later.
    for (const TnTabelaConsulta &t : FTabelas)
        if (const TnClassInfo *info = nFindClass(t.Classe); info && info->factory)
            out.append(t);
    return out;
}

// ---------------------------------------------------------------- the configurator process

TnDPConfiguradorConsultaPersonalizada::TnDPConfiguradorConsultaPersonalizada()
    : FFormConfig(new TnFrmConfiguradorConsultaPersonalizada(this))
{
    // Reading only.
    SetTransacaoExecucao(false);
}

TnDPConfiguradorConsultaPersonalizada::~TnDPConfiguradorConsultaPersonalizada() = default;

QString TnDPConfiguradorConsultaPersonalizada::GetFormClass() const
{
    return L("TnFrmConfiguradorConsultaPersonalizada");
}

void TnDPConfiguradorConsultaPersonalizada::AntesConfigurar(QObject *form)
{
    TnDMPowerParam::AntesConfigurar(form);
    // Empties the catalogue before a new configuration, so that tables added again don't appear
    // twice. The constructor is dropped too, and Construtor makes another when next asked.
    FFormConfig->LimparTabelas();
    FConstrutor.reset();
}

void TnDPConfiguradorConsultaPersonalizada::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
}

TnConstrutorConsultaPersonalizada &TnDPConfiguradorConsultaPersonalizada::Construtor()
{
    // Made on first use and kept, so a change of FClasseConstrutor takes effect only after
    // FConstrutor is reset. A factory set there must return an object, because the result is
    // dereferenced at once.
    if (!FConstrutor)
        FConstrutor = FClasseConstrutor
                          ? FClasseConstrutor(FConsulta, &npqPowerParam())
                          : std::make_unique<TnConstrutorConsultaPersonalizada>(FConsulta, &npqPowerParam());
    return *FConstrutor;
}

QString TnDPConfiguradorConsultaPersonalizada::TipoConsulta() const
{
    // The first entity decides the type of the whole query. With no entity the type is empty, and
    // MontarSQL throws before using it.
    const QList<TnEntidadeConsulta *> e = FConsulta.Entidades();
    return e.isEmpty() ? QString() : e.first()->Origem.Tipo;
}

QString TnDPConfiguradorConsultaPersonalizada::ActMostrarSQLExecute()
{
    // The values are discarded: the text shown keeps its "?" marks. It comes from this process's
    // own constructor, whereas Executar below leaves the assembly to the runner.
    QVariantList params;
    return Construtor().MontarSQL(TipoConsulta(), params);
}

void TnDPConfiguradorConsultaPersonalizada::Executar()
{
    TnDMPowerParam::Executar();
    // Dropped before running, so a query that fails leaves no earlier result behind to be taken
    // for the new one.
    FResultado.reset();
    // The query runs through the runner bound to the form's action type, with that runner's constructor.
    std::unique_ptr<TnDPConsultaPersonalizada> runner = nCriarConsultaPersonalizada(FFormConfig->TipoAction());
    // The runner borrows the query by address, which holds because the runner ends with this
    // method. This call must precede Executar, which throws without a query.
    runner->SetConsulta(&FConsulta, TipoConsulta());
    runner->Executar();
    // Ownership passes from the runner to this process, so the result outlives the runner.
    FResultado.reset(runner->TomarResultado());
    MsgTree(tmInformacao, L("%1 registro(s) encontrado(s).").arg(FResultado->RecordCount()));
}

// ---------------------------------------------------------------- the runner

TnDPConsultaPersonalizada::TnDPConsultaPersonalizada()
{
    SetTransacaoExecucao(false);
}

TnDPConsultaPersonalizada::~TnDPConsultaPersonalizada() = default;

void TnDPConsultaPersonalizada::SetConsulta(TnConsultaPersonalizada *consulta, const QString &tipo)
{
    FConsulta = consulta;
    FTipo = tipo;
    // The constructor holds a reference to the query it was made for, so it can't be kept when the
    // query changes.
    FConstrutor.reset();
}

void TnDPConsultaPersonalizada::CreateContructor()
{
    // FConsulta must already be set, as it is dereferenced here; Executar checks it first.
    // Whatever stands in for this method has to leave FConstrutor filled, since Executar uses it
    // right afterwards.
    FConstrutor = std::make_unique<TnConstrutorConsultaPersonalizada>(*FConsulta, &npqPowerParam());
}

void TnDPConsultaPersonalizada::Executar()
{
    TnDMPowerParam::Executar();
    if (!FConsulta)
        throw EnException(L("Nenhuma consulta para executar."));
    if (!FConstrutor)
        CreateContructor();
    FResultado = FConstrutor->Executar(FTipo);
}

TnClientDataSet *TnDPConsultaPersonalizada::TomarResultado()
{
    // Gives the result up to the caller, who must free it. A second call without another Executar
    // returns null.
    return FResultado.release();
}

void SetActionPowerInfo(int tipoAction, TnFabricaConsulta fabrica)
{
    // Registering a type again replaces its earlier factory.
    Fabricas().insert(tipoAction, std::move(fabrica));
}

void RemoveActionPowerInfo(int tipoAction)
{
    Fabricas().remove(tipoAction);
}

std::unique_ptr<TnDPConsultaPersonalizada> nCriarConsultaPersonalizada(int tipoAction)
{
    // An unregistered type yields an empty function. That case, and a factory that returns null,
    // both fall through to the standard runner, so callers get an object either way.
    const TnFabricaConsulta f = Fabricas().value(tipoAction);
    if (f)
        if (std::unique_ptr<TnDPConsultaPersonalizada> r = f())
            return r;
    return std::make_unique<TnDPConsultaPersonalizada>();
}

// ---------------------------------------------------------------- export

void nExportarCSV(const TnClientDataSet &ds, const QString &arquivo)
{
    // Quotes a value only if it holds the separator, a quote or a line break: a;b becomes "a;b",
    // and 5" becomes "5""". The headings go through it as well.
    const auto campo = [](QString t) {
        if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')) ||
            t.contains(QLatin1Char('\r')))
            t = QLatin1Char('"') + t.replace(QLatin1Char('"'), L("\"\"")) + QLatin1Char('"');
        return t;
    };
    QStringList linhas;
    QStringList cab;
    for (int i = 0; i < ds.FieldCount(); ++i)
        cab.append(campo(ds.Fields(i)->DisplayLabel()));
    linhas.append(cab.join(QLatin1Char(';')));
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QStringList l;
        // Writes the text as displayed, not the raw value, so the file follows the formatting and
        // value lists of the fields.
        for (int i = 0; i < ds.FieldCount(); ++i)
            l.append(campo(nEditores::TextoExibicao(*ds.Fields(i), ds.ValueAt(r, i))));
        linhas.append(l.join(QLatin1Char(';')));
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure midway
    // leaves an existing file as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw EnException(L("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding; without it
    // accented letters may be read wrongly. It has to be the first thing written.
    f.write("\xEF\xBB\xBF");
    f.write((linhas.join(L("\r\n")) + L("\r\n")).toUtf8());
    // The writes above aren't checked one by one, because commit also fails if an earlier write
    // did.
    if (!f.commit())
        throw EnException(L("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
}
