// Entity and browse base: one client dataset over one table (or a read-only join), its resource declared in code, and
// the life the framework drives.
#pragma once

#include <QMap>

#include "framework/core/Action.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Provider.h"
#include "framework/modules/FormModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

class TnDMConexao;

// ---- the resource, declared in code by each class (static Recurso()).

// One field object: overrides of what the table's schema declaration gives
// (type, size, precision, NOT NULL -> Required). A column absent from the
// schema must name its type.
struct TnCampoRecurso {
    QString FieldName;
    TnFieldType Tipo = TnFieldType::Unknown; // Unknown: from the schema
    int Size = -1;                           // -1: from the schema (decimals: the scale)
    int Precision = -1;
    QString DisplayLabel;
    std::optional<bool> Required;
    QString DefaultExpression;
    QString DisplayFormat;
    bool Visible = true;
    int DisplayWidth = 0;
    QVariant MinValue, MaxValue;
    QString ConstraintErrorMessage;
    TnDefinicao Definicao;

    // Short declaration: r.Campo("DIAVCTO").Label("Dia Vcto").Requerido().Faixa(1, 31);
    TnCampoRecurso &Label(const QString &v)
    {
        DisplayLabel = v;
        return *this;
    }
    TnCampoRecurso &Requerido(bool v = true)
    {
        Required = v;
        return *this;
    }
    TnCampoRecurso &Tipagem(TnFieldType t, int size = 0, int precision = 0)
    {
        Tipo = t;
        Size = size;
        Precision = precision;
        return *this;
    }
    TnCampoRecurso &Padrao(const QString &expr)
    {
        DefaultExpression = expr;
        return *this;
    }
    TnCampoRecurso &Formato(const QString &v)
    {
        DisplayFormat = v;
        return *this;
    }
    TnCampoRecurso &Oculto()
    {
        Visible = false;
        return *this;
    }
    TnCampoRecurso &Largura(int v)
    {
        DisplayWidth = v;
        return *this;
    }
    TnCampoRecurso &Faixa(const QVariant &min, const QVariant &max)
    {
        MinValue = min;
        MaxValue = max;
        return *this;
    }
    TnCampoRecurso &Dicionario(const QString &v)
    {
        Definicao.Dicionario = v;
        return *this;
    }
    TnCampoRecurso &Controle(TnTipoControle v)
    {
        Definicao.TipoControle = v;
        return *this;
    }
    TnCampoRecurso &Combo(const QStringList &nomesValores)
    {
        Definicao.NomesValores = nomesValores;
        Definicao.TipoControle = ntcComboBox;
        return *this;
    }
    TnCampoRecurso &Lookup(const QString &browse, const QString &keyFields, const QString &resultField = QString());
    TnCampoRecurso &Separador(const QString &v)
    {
        Definicao.CaptionSeparador = v;
        return *this;
    }
    TnCampoRecurso &AutoIncrementar(bool v = true)
    {
        Definicao.AutoIncrementar = v;
        return *this;
    }
    TnCampoRecurso &Criptografar(bool v = true)
    {
        Definicao.Criptografar = v;
        return *this;
    }
    TnCampoRecurso &AoSair(const QString &handler)
    {
        Definicao.OnExit = handler;
        return *this;
    }
};

// One menu entry: the action is made only when the running host is one of `hosts`.
struct TnMenuRecurso {
    TnPerModulos hosts;
    QString categoria;
    QString caption;
    int index = -1;
    QString atalho;
    int imagem = -1;
    bool separador = false;
    bool criarMenu = true;
    // false: the action is free of the user's rights (anyone signed in may run it).
    bool controlaDireito = true;
};

struct TnDefAdic {
    QString Ordem;
    QString OrdemCaption;
    QString Atributos = QStringLiteral("*");
    QString Pacote;
    QString VerificaSelecao;
    QList<TnMenuRecurso> Menus;
};

struct TnIndiceRecurso {
    QString nome;
    QString campos; // joined by ";"
};

struct TnRecursoDM {
    QString Tabela; // the table an entity edits (a browse may leave it empty)
    TnDefAdic DefAdic;
    QString CommandText; // empty for an entity: every column of Tabela as t_t, ordered by the key
    QString Caption;
    QString CadCons;
    TnTipoForm TipoForm = ntfPadrao;
    QString OrdemCaption;
    QStringList Relatorios;
    bool PodeAlterarChave = false;
    bool nLogChanges = true;
    QList<TnIndiceRecurso> Indexs;
    std::vector<TnCampoRecurso> Campos; // in form order; schema columns not listed follow

    // The declaration of a field (added when new). The reference is valid until the next Campo call.
    TnCampoRecurso &Campo(const QString &fieldName);
    const TnCampoRecurso *FindCampo(const QString &fieldName) const;
    TnRecursoDM &Menu(const TnPerModulos &hosts, const QString &categoria, const QString &caption, int index = -1);
    // Frees the menu entries declared so far of the user's rights.
    TnRecursoDM &SemControleDireito()
    {
        for (TnMenuRecurso &m : DefAdic.Menus)
            m.controlaDireito = false;
        return *this;
    }
};

// Makes the class's menu actions from its menu entries for the running host:
// Category, Caption, Name ("act" + class name), execute handler, Index, then
// shortcut, image, separator, VerificaSelecao, CriarMenu. Answers how many.
int nGerarActionsRecurso(TnActionList &list, int host, const QString &className, const TnDefAdic &defAdic,
                         const QString &verificaSelecao);
// The registered name of a class type (empty when not registered).
QString nNomeClasseRegistrada(const std::type_info &type);

// The entity and browse base. A class derives from TnDM<itself> (below),
// declares static Recurso(), and overrides only what is particular to it.
//
// Life: DataModuleCreate builds the field objects from the resource and the
// table's schema, wires the dataset's events to the handlers below and checks
// the user's right; nClientDataSetOpen reads the rows (PrepararSQL first);
// with a form (SetInterativo) ConstruirForm runs AntesConfigurar, builds the
// form model, DepoisConfigurar and ConfigurarCampo(nullptr). Insert: default
// expressions, then nClientDataSetAfterInsert (context defaults, skipped in
// import mode). Each field change: ConfigurarCampo(field). Post: ValidarDado,
// ConfigurarAutoValor(nullptr) (stamps), auto-increment, nClientDataSetBeforePost,
// the row is posted, nClientDataSetAfterPost applies (AplicarAlteracoes) and
// then the override's part runs.
class TnDMClientDataSet : public TnComponent
{
    Q_OBJECT
  public:
    TnDMClientDataSet();
    ~TnDMClientDataSet() override;

    // The class's resource (TnDM<T> answers T::Recurso()).
    virtual TnRecursoDM RecursoDM() const = 0;
    // 1 entity, 2 browse.
    virtual int TipoObjeto() const = 0;
    const TnRecursoDM &Recurso() const { return FRecurso; }

    TnClientDataSet *nClientDataSet() const { return FDataSet.get(); }
    TnField *Campo(const QString &name) const { return FDataSet->FieldByName(name); }
    TnDMConexao &Conexao() const;
    void SetConexao(TnDMConexao *con) { FCon = con; } // nullptr: nDMConexao()

    // Mode flags that handlers test.
    bool Interativo() const { return FInterativo; }
    void SetInterativo(bool v) { FInterativo = v; }
    bool Importacao() const { return FImportacao; }
    void SetImportacao(bool v) { FImportacao = v; }
    void SetIgnorarLookup(bool v);
    bool IgnorarLookup() const { return FIgnorarLookup; }

    // ---- life
    void DataModuleCreate() override;
    virtual void DataModuleDestroy() {}
    // Reads the rows: the select of the resource, adjusted by PrepararSQL.
    void nClientDataSetOpen();
    // Step 2: AntesConfigurar, the form model from the fields, DepoisConfigurar.
    TnFormModel &ConstruirForm();
    TnFormModel *Form() const { return FForm.get(); }
    // Applies the pending changes in a transaction of the connection (a level
    // of the caller's when one is open). Any failure rolls the apply back,
    // keeps the changes pending and goes on to the caller.
    void AplicarAlteracoes();
    // Whether the record being edited differs from how it was read (always true for an insert).
    bool HouveAlteracoes() const;
    // The key fields of ChavePrimaria, in order.
    QStringList CamposChave() const;
    // The select the dataset opens (before PrepararSQL).
    QString SelectPadrao() const;

    // ---- virtual operations, in slot order
    void Refresh() override;
    virtual void DoFormDestroy();
    virtual void AntesConfigurar(TnFormModel &form) {}
    virtual void DepoisConfigurar(TnFormModel &form) {}
    virtual void ConfigurarTabela(TnClientDataSet *sender) {}
    // sender: the field that changed, or nullptr for the whole record.
    virtual void ConfigurarCampo(TnField *sender) {}
    // sender: a field, or nullptr for the whole record. The base sets the record stamps.
    virtual void ConfigurarAutoValor(TnField *sender);
    virtual void ConfigurarAutoRequerido(TnField *sender) {}
    virtual void ConfigurarAutoFormato(TnField *sender) {}
    // The key fields joined by ";"; the base answers the table's primary key.
    virtual QString ChavePrimaria() const;
    // Raise EnField on the first rule broken.
    virtual void ValidarDado() {}
    // Adjusts the select and its parameters before it is opened.
    virtual void PrepararSQL(QString &sql, QVariantList &params) {}
    // The condition that limits what a lookup of `campo` offers (SQL over the
    // browse's columns, values bound); empty: every row of the browse.
    virtual void FiltroLookup(const QString &campo, QString &condicao, QVariantList &params) {}
    // The text a person typed into a field, before the field takes it as its own type: true when the entity stored
    // the value itself (an account typed by its name, say). Throws EnField to refuse the text.
    virtual bool DigitarTexto(TnField *field, const QString &texto) { return false; }
    virtual void SincroCopiarDados(TnClientDataSet *origem);
    virtual void SincroDeletar() {}
    virtual void DepoisSincronizar() {}
    virtual void LimparChaveConfig() {}
    // The pair of the module (its browse for a record form, its record form for a browse), just created and not yet
    // opened: a module that filters its rows by its master (a detail) passes that filter on to it.
    virtual void PrepararCadCons(TnDMClientDataSet &par) {}
    // Answers true when the class numbered `field` itself.
    virtual bool DMAutoIncrementarCheck(TnField *field) { return false; }

    // ---- published handlers (overrides call the base first)
    virtual void nClientDataSetNewRecord();
    virtual void nClientDataSetBeforeInsert() {}
    virtual void nClientDataSetAfterInsert() {}
    // Defaults taken from the working context (the active office "gCodigoEscrit" ...),
    // run after nClientDataSetAfterInsert; never in import mode.
    virtual void PadroesContexto() {}
    virtual void nClientDataSetBeforeEdit();
    virtual void nClientDataSetBeforePost();
    virtual void nClientDataSetAfterPost();
    virtual void nClientDataSetBeforeDelete() {}
    virtual void nClientDataSetAfterDelete();
    virtual void nClientDataSetBeforeOpen() {}
    virtual void nClientDataSetAfterOpen() {}
    virtual void nClientDataSetAfterScroll() {}
    virtual void nClientDataSetBeforeCancel() {}
    virtual void nClientDataSetAfterCancel() {}
    virtual void nClientDataSetBeforeRefresh() {}
    virtual void nClientDataSetAfterRefresh() {}
    // Around each row the provider writes, inside the apply's transaction
    // (kind 0 modify, 1 insert, 2 delete). Writes made here through statements
    // on the same connection commit or roll back with the row.
    virtual void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                                    TnUpdateKind kind, bool &applied)
    {
    }
    virtual void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                                   TnUpdateKind kind)
    {
    }
    TnDataSetProvider *nDataSetProvider() const { return FProvider.get(); }
    // Field handlers by name (nClientDataSet<COLUMN>Change): the base calls ConfigurarCampo.
    virtual void nClientDataSetFieldChange(TnField *field);

    // ---- form helpers (no effect without a form, except the query)
    TnControleCampo *EdFindFieldControl(const QString &field) const;
    void EdEnabledField(const QString &field, bool v);
    void EdVisibleField(const QString &field, bool v);
    void EdReadOnlyField(const QString &field, bool v);
    void EdRequiredField(const QString &field, bool v);
    bool EdEnabledField(const QString &field) const;
    int CriarPageControl();
    int CriarDetalhe(const QString &classe, const QString &chaves, const QString &caption, int pageControl = -1,
                     bool opcao = false);
    // Runs ConfigurarCampo for the field again.
    void ChecarConfigurarCampo(TnField *field);
    // Runs the handler a field's definition names (OnExit, OnEnter ...): a
    // Q_INVOKABLE member or slot of the class without arguments. False when
    // the name is empty or the class has no such handler.
    bool ExecutarManipulador(const QString &nome);
    // A further condition on the rows this class reads (the lookup that opened
    // it asks for it); true when it changed, and the rows must be read again.
    bool SetFiltroExtra(const QString &condicao, const QVariantList &params);

  protected:
    // The next number of an auto-increment field within the rest of the key.
    qint64 ProximoNumero(TnField *field) const;

  private:
    void CriarCampos();
    void LigarEventos();
    void Numerar();
    bool RenumerarPendentes();
    void Cifrar(TnDelta &delta, bool antes);
    void LerLinhas(const QString &sql, const QVariantList &params);

    TnRecursoDM FRecurso;
    std::unique_ptr<TnClientDataSet> FDataSet;
    std::unique_ptr<TnFormModel> FForm;
    std::unique_ptr<TnDataSetProvider> FProvider;
    TnDMConexao *FCon = nullptr;
    bool FInterativo = false;
    bool FImportacao = false;
    bool FIgnorarLookup = false;
    bool FAplicando = false;
    bool FCriado = false;
    // Rows not applied yet whose numbers the framework gave (bookmark -> fields):
    // when another user stored the same number first, they are numbered again.
    QStringList FNumeradosAgora;
    QString FFiltroExtra;
    QVariantList FFiltroExtraParams;
    void AplicarFiltroExtra(QString &sql, QVariantList &params) const;
    QMap<int, QStringList> FNumerados;
};

// What a class derives from: TnDM<TKalvoDMServicoContrato>, or TnDM<T, B> when
// it builds on a shared base B (itself a TnDMClientDataSet). Supplies the
// class-level operations from T::Recurso() (T may hide any of them):
// GerarPrincAction from the menu entries, PegarVerificaSelecao from DefAdic,
// PegarTipoObjeto 2 for a read-only grid (ntfConGrid), else 1.
template <class T, class Base = TnDMClientDataSet> class TnDM : public Base
{
  public:
    static int PegarTipoObjeto() { return T::Recurso().TipoForm == ntfConGrid ? 2 : 1; }
    static QString PegarVerificaSelecao() { return T::Recurso().DefAdic.VerificaSelecao; }
    static void GerarPrincAction(TnActionList &list, int host)
    {
        nGerarActionsRecurso(list, host, nNomeClasseRegistrada(typeid(T)), T::Recurso().DefAdic,
                             T::PegarVerificaSelecao());
    }
    TnRecursoDM RecursoDM() const override { return T::Recurso(); }
    int TipoObjeto() const override { return T::PegarTipoObjeto(); }
};
