// The custom-query builder: the catalogue of queryable entities a module offers, the query a person puts together
// (entities, joins, columns, conditions), its assembly into one read-only select with every value bound, and the
// configurator and runner processes.
#pragma once

#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/PowerParam.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TnpqPowerParam;

// The action type of the custom-query action: the configurator's form is set to it, the runner bound to it.
inline constexpr int kTipoActionConsultaPersonalizada = 13;

// One entry of a module's catalogue.
struct TnTabelaConsulta {
    QString Classe;     // the entity module's registered class
    QString Grupo;      // group of the navigation bar
    QString Tipo;       // the type by which queries find the entity again (FindDM)
    QString Extra;      // kept for the catalogue's callers; not used by this builder
    QString Caption;    // empty: the entity's caption
    QString Tabela;     // empty: the entity's table
    QStringList Campos; // hidden fields of the entity offered as well
};

// A field an entity of a query offers.
struct TnCampoConsulta {
    QString Nome; // column
    QString Caption;
    TnFieldType Tipo = TnFieldType::String;
    TnDefinicao Definicao; // for showing values as the entity shows them
};

// An entity placed in a query, under its alias (E1, E2 ...).
class TnEntidadeConsulta
{
  public:
    QString Alias;
    TnTabelaConsulta Origem;
    QString Tabela;
    QString Caption;
    QList<TnCampoConsulta> Campos;
    const TnCampoConsulta *Campo(const QString &nome) const; // case-insensitive; nullptr when not offered
};

// A link between two entities of a query: the first's fields equal the second's, in order. The second side is
// absent (nullptr) while its entity is not part of the query; its class and type say which entity would complete it.
struct TJoinTable {
    TnEntidadeConsulta *Primeira = nullptr;
    TnEntidadeConsulta *Segunda = nullptr;
    QString ClassePrimeira, ClasseSegunda, TipoSegunda;
    QStringList CamposPrimeira, CamposSegunda;
    int Tipo = 99; // 99: every row of the first side, with the second's when there is one
};

struct TnJoinList {
    QList<TJoinTable> Links;
};

// "A;B" -> {"A", "B"} (blanks dropped, empty parts left out).
QStringList StrToStrArray(const QString &texto, QChar separador = QLatin1Char(';'));

enum class TnOperadorConsulta { Igual, Diferente, Maior, MaiorIgual, Menor, MenorIgual, Contem, ComecaCom, Vazio };
// The operators as a person picks them, in menu order.
QList<QPair<TnOperadorConsulta, QString>> nOperadoresConsulta();

struct TnColunaConsulta {
    QString Alias; // of the entity
    QString Campo;
};
struct TnCondicaoConsulta {
    QString Alias;
    QString Campo;
    TnOperadorConsulta Operador = TnOperadorConsulta::Igual;
    QString Valor; // as typed: dates dd/mm/aaaa, decimals with comma or point
};

// The query: its entities (the first is the main one), columns and conditions.
class TnConsultaPersonalizada
{
  public:
    TnConsultaPersonalizada() = default;
    TnConsultaPersonalizada(const TnConsultaPersonalizada &) = delete;
    TnConsultaPersonalizada &operator=(const TnConsultaPersonalizada &) = delete;

    // Adds the catalogue entry's entity, its fields read from the entity module (captions from its field
    // definitions; enciphered fields are never offered). Throws EnException for an unknown class.
    TnEntidadeConsulta &AdicionarEntidade(const TnTabelaConsulta &tabela);
    // Removes the entity and the columns and conditions on it.
    void RemoverEntidade(const QString &alias);
    void Limpar();

    // The entity of that class (and type, when given) in the query; nullptr when absent.
    TnEntidadeConsulta *FindDM(const QString &classe, const QString &tipo = QString()) const;
    TnEntidadeConsulta *Entidade(const QString &alias) const;
    QList<TnEntidadeConsulta *> Entidades() const;

    // Throw EnException for an entity or field the query does not hold.
    void AdicionarColuna(const QString &alias, const QString &campo);
    void AdicionarCondicao(const TnCondicaoConsulta &condicao);
    QList<TnColunaConsulta> &Colunas() { return FColunas; }
    QList<TnCondicaoConsulta> &Condicoes() { return FCondicoes; }

  private:
    std::vector<std::unique_ptr<TnEntidadeConsulta>> FEntidades;
    QList<TnColunaConsulta> FColunas;
    QList<TnCondicaoConsulta> FCondicoes;
    int FProximo = 1;
};

// Puts a query together: the joins of the module (OnIncluirJoinLigacao), the select and its values, the run.
class TnConstrutorConsultaPersonalizada
{
  public:
    TnConstrutorConsultaPersonalizada(TnConsultaPersonalizada &consulta, TnpqPowerParam *panel);
    virtual ~TnConstrutorConsultaPersonalizada();

    TnConsultaPersonalizada &Consulta() const { return FConsulta; }
    TnpqPowerParam *Panel() const { return FPanel; }

    // The links of the query of type `tipo` (the base adds none).
    virtual void OnIncluirJoinLigacao(TnJoinList &joins, const QString &tipo);
    TnJoinList Joins(const QString &tipo);

    // The select: the chosen columns (all offered fields of the main entity when none is chosen) from the main
    // entity, every other entity joined by the first complete link that reaches it; the conditions joined by
    // "and", each value bound. Throws EnException for an entity no link reaches, or a value that does not read
    // as its field's type.
    QString MontarSQL(const QString &tipo, QVariantList &params);
    // Runs the select read-only; the columns are labelled "<entity> - <field>".
    Nutildb::TnSQLResult Executar(const QString &tipo);

  private:
    TnConsultaPersonalizada &FConsulta;
    TnpqPowerParam *FPanel;
};

using TnClasseConstrutor = std::function<std::unique_ptr<TnConstrutorConsultaPersonalizada>(
    TnConsultaPersonalizada &consulta, TnpqPowerParam *panel)>;

// What the configurator's window shows: the catalogue by group, for one action type.
class TnFrmConfiguradorConsultaPersonalizada : public QObject
{
    Q_OBJECT
  public:
    using QObject::QObject;
    void AddTabela(const QString &classe, const QString &grupo, const QString &tipo, const QString &extra,
                   const QString &caption, const QString &tabela, const QStringList &campos);
    const QList<TnTabelaConsulta> &Tabelas() const { return FTabelas; }
    // Entries whose class is registered, in catalogue order.
    QList<TnTabelaConsulta> TabelasDisponiveis() const;
    void LimparTabelas() { FTabelas.clear(); }
    void SetTipoAction(int tipo) { FTipoAction = tipo; }
    int TipoAction() const { return FTipoAction; }
    // Tells the window the catalogue changed.
    void RebuildNavBar() { emit NavBarAlterada(); }

  signals:
    void NavBarAlterada();

  private:
    QList<TnTabelaConsulta> FTabelas;
    int FTipoAction = 0;
};

// The configurator process: the catalogue (filled by a module's DepoisConfigurar), the query being built and its
// constructor. Executar runs the query (the window shows the rows).
class TnDPConfiguradorConsultaPersonalizada : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TnDPConfiguradorConsultaPersonalizada();
    ~TnDPConfiguradorConsultaPersonalizada() override;

    QString GetFormClass() const override; // "TnFrmConfiguradorConsultaPersonalizada"
    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    TnFrmConfiguradorConsultaPersonalizada &FormConfig() { return *FFormConfig; }
    TnConsultaPersonalizada &Consulta() { return FConsulta; }
    // The class of constructor made for the query (the base's by default).
    void SetConstructorClass(TnClasseConstrutor classe) { FClasseConstrutor = std::move(classe); }
    TnConstrutorConsultaPersonalizada &Construtor();
    // The type the query's entities are found by: that of the main entity.
    QString TipoConsulta() const;

    // The select of the current query, as the window's "Mostrar SQL" shows it.
    QString ActMostrarSQLExecute();
    // The rows of the last run (nullptr before one).
    TnClientDataSet *Resultado() const { return FResultado.get(); }

  private:
    TnFrmConfiguradorConsultaPersonalizada *FFormConfig; // child
    TnConsultaPersonalizada FConsulta;
    TnClasseConstrutor FClasseConstrutor;
    std::unique_ptr<TnConstrutorConsultaPersonalizada> FConstrutor;
    Nutildb::TnSQLResult FResultado;
};

// The runner of a query for one action type: makes its constructor (CreateContructor) and runs the query it is given.
class TnDPConsultaPersonalizada : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TnDPConsultaPersonalizada();
    ~TnDPConsultaPersonalizada() override;

    void SetConsulta(TnConsultaPersonalizada *consulta, const QString &tipo);
    virtual void CreateContructor(); // base: a constructor of the base class
    void Executar() override;
    TnClientDataSet *Resultado() const { return FResultado.get(); }
    // Hands the rows of the last run over to the caller.
    TnClientDataSet *TomarResultado();

  protected:
    TnConsultaPersonalizada *ConsultaAtual() const { return FConsulta; }
    void SetConstrutor(std::unique_ptr<TnConstrutorConsultaPersonalizada> c) { FConstrutor = std::move(c); }

  private:
    TnConsultaPersonalizada *FConsulta = nullptr;
    QString FTipo;
    std::unique_ptr<TnConstrutorConsultaPersonalizada> FConstrutor;
    Nutildb::TnSQLResult FResultado;
};

// The runner class bound to an action type (SetActionPowerInfo(13, class)).
using TnFabricaConsulta = std::function<std::unique_ptr<TnDPConsultaPersonalizada>()>;
void SetActionPowerInfo(int tipoAction, TnFabricaConsulta fabrica);
void RemoveActionPowerInfo(int tipoAction);
// A new runner of the action type; the base runner when none is bound.
std::unique_ptr<TnDPConsultaPersonalizada> nCriarConsultaPersonalizada(int tipoAction);

// Writes the rows as a ";"-separated text file (UTF-8 with a byte-order mark, so spreadsheets read the accents),
// values as a person reads them (dates dd/mm/aaaa, decimal comma), headed by the column labels.
void nExportarCSV(const TnClientDataSet &ds, const QString &arquivo);
