// Receivables: the entity, its browse and the receivable table.
#include "billing/model/KalvoDMContaReceber.h"

#include "billing/model/KalvoDMContaReceberDiv.h"
#include "billing/model/KalvoDMServicoFixo.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"

namespace
{

// One title a client owes an office. Invoice generation writes the rows of
// term-sale invoices (SERIENS and NUMERONS filled, document = series followed
// by the number); users type the others. STATUSCR: 1 open, 2 partly settled, 3 settled.
TnTableDeclarer gContaReceber([] {
    // The key joins office and document, so two offices can both hold a document 120. It is also
    // what makes a second insert of the same number fail, which the automatic numbering further
    // down relies on to detect a clash.
    return TnTableDef("CONTARECEBER")
        .Integer("CODIGOESCRIT", true)
        .String("NUMERODCTOCR", 15, true)
        .Integer("CODIGOCLIENTE", true)
        .String("SERIENS", 4)
        .Integer("NUMERONS")
        .Date("DATAEMISSAOCR", true)
        .Date("DATAVCTOCR", true)
        .Numeric("VALORCR", 18, 2, true)
        .Default("0")
        .Integer("CODIGOCAIXAPLANO")
        .SmallInt("STATUSCR", true)
        .Default("1")
        .String("OBSERVCR", 645)
        .SmallInt("CODIGOCAIXACONTA")
        .BigInt("NOSSONUMERO")
        .String("CODIGOBARRA", 44)
        .SmallInt("CODIGOUSUARIO", true)
        .DateTime("DATAHORALCTO", true)
        .SmallInt("ORIGEMDADO", true)
        .Numeric("BASECSLL", 18, 2)
        .Numeric("BASEPIS", 18, 2)
        .Numeric("BASECOFINS", 18, 2)
        .Numeric("ALIQCSLL", 18, 2)
        .Numeric("ALIQPIS", 18, 2)
        .Numeric("ALIQCOFINS", 18, 2)
        .Numeric("VALORCSLL", 18, 2)
        .Numeric("VALORPIS", 18, 2)
        .Numeric("VALORCOFINS", 18, 2)
        .BigInt("CODIGOPROTOCOLO")
        .SmallInt("SEQITEMPRO")
        .Key({"CODIGOESCRIT", "NUMERODCTOCR"})
        .Index("IXCONTARECEBERNOTA", {"CODIGOESCRIT", "SERIENS", "NUMERONS"})
        .Index("IXCONTARECEBERCLIENTE", {"CODIGOESCRIT", "CODIGOCLIENTE", "DATAVCTOCR"})
        // A bank knows a title by its cash account and nosso número: never two titles with one number.
        .Index("IXCONTARECEBERNOSSONUMERO", {"CODIGOCAIXACONTA", "NOSSONUMERO"}, true);
});

} // namespace

// ---------------------------------------------------------------- messages and numbering

namespace KalvoContaReceber
{

namespace
{
// Upper end of automatic numbering. Larger numeric documents typed by users are skipped in the
// search for the highest number, so a stored 123456 does not push the sequence up.
constexpr qint64 kMaiorDocumentoAutomatico = 99999;

// The number a document stands for, when it is made of digits only; 0 otherwise.
qint64 NumeroDoDocumento(const QString &documento)
{
    const QString d = documento.trimmed();
    // Fifteen digits always fit in a qint64, so the conversion at the end cannot overflow.
    if (d.isEmpty() || d.size() > 15)
        return 0;
    // Only ASCII digits pass. A dash, a sign or an inner space makes the result 0: "0012" gives
    // 12, while "12-1" gives 0.
    for (const QChar c : d)
        if (c < u'0' || c > u'9')
            return 0;
    return d.toLongLong();
}
} // namespace

// Takes the highest automatic number stored for the office and adds one. Gaps are not filled:
// documents 1, 2 and 7 give 8, and an office without numeric documents gets 1. Nothing is
// reserved, so two sessions can receive the same number; nDataSetProviderBeforeUpdateRecord deals
// with that when the row is written.
qint64 ProximoDocumento(int codigoEscrit, TnDMConexao *con)
{
    // Documents that start with a letter sort after 'A' and are left out by the
    // database; instalment documents ("12-1") and other non-numbers are skipped here.
    Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
        L("select NUMERODCTOCR from CONTARECEBER where CODIGOESCRIT = ? and NUMERODCTOCR < 'A'"), {codigoEscrit}, con);
    // The maximum is found here on converted numbers because the column is text, where "9" sorts
    // after "10".
    qint64 maior = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const qint64 n = NumeroDoDocumento(ds->Fields(0)->AsString());
        if (n >= 1 && n <= kMaiorDocumentoAutomatico && n > maior)
            maior = n;
    }
    // A stored 99999 ends the automatic sequence for the office, and the user has to type the
    // document from then on.
    if (maior >= kMaiorDocumentoAutomatico)
        throw EnException(L("Não há mais números de documento livres no escritório %1 (1 a %2): informe o documento.")
                              .arg(codigoEscrit)
                              .arg(kMaiorDocumentoAutomatico));
    return maior + 1;
}
} // namespace KalvoContaReceber

using namespace KalvoContaReceber;

namespace
{
// The accounting module is reached only through this class name at run time, so its absence is a
// normal case that callers handle.
const QString kModuloLctoCtb = QStringLiteral("TnFprDMFPRLCTOCTB");

// Text made only of blanks counts as empty.
bool Vazio(const TnField *f)
{
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}
bool ZeroOuVazio(const TnField *f)
{
    return f->IsNull() || f->AsInt64() == 0;
}

// Builds the entry kept in FNumeradosAuto, such as "3|120" for office 3 and document 120. Both
// parts are trimmed so that the value taken from the dataset after posting matches the one read
// later from the delta.
QString ChaveAuto(const QVariant &escrit, const QVariant &documento)
{
    return nValor::AsString(escrit).trimmed() + QLatin1Char('|') + nValor::AsString(documento).trimmed();
}

bool Registrada(const QString &classe)
{
    return nFindClass(classe) != nullptr;
}
} // namespace

// ---------------------------------------------------------------- entity

TnRecursoDM TKalvoDMContaReceber::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CONTARECEBER");
    r.Caption = L("Contas a Receber");
    r.CadCons = L("KalvoDCContaReceber");
    r.Relatorios = {L("KalvoRRContaReceber"), L("KalvoRRConferNossoNumero")};
    r.DefAdic.Ordem = L("CodigoEscrit,NumeroDctoCR");
    r.DefAdic.VerificaSelecao = L("DataVctoCR_MAIORIGUAL;DataVctoCR_MENORIGUAL");
    r.Menu({7}, L("02 Movimentos\\03 Financeiro"), L("Contas a Receber"), 20);
    r.DefAdic.Menus.last().atalho = L("Shift+Ctrl+E");
    // This and the lines around it alter the menu entry just added, so no other Menu call may come
    // between them.
    r.DefAdic.Menus.last().imagem = 186;
    r.DefAdic.Menus.last().separador = true;

    const QString dinheiro = L("#,##0.00");
    // Sets the hint on a field already described and returns the same reference, so it can wrap a
    // whole chain of settings.
    auto dica = [](TnCampoRecurso &c, const char *hint) -> TnCampoRecurso & {
        c.Definicao.Hint = L(hint);
        return c;
    };
    r.Campo(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"))
        .Lookup(L("TnMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"))
        .Faixa(1, 9999);
    // The AutoIncrementar mark is what DMAutoIncrementarCheck looks for; without it the document
    // would not be numbered there.
    dica(r.Campo(L("NUMERODCTOCR")).Label(L("Documento")).Requerido().Dicionario(L("NUMERODCTOCR")).AutoIncrementar(),
         "Número do documento da conta a receber");
    r.Campo(L("CODIGOCLIENTE"))
        .Label(L("Cliente"))
        .Requerido()
        .Dicionario(L("CODIGOCLIENTE"))
        .Lookup(L("KalvoDCCliente"), L("CODIGOCLIENTE"), L("RAZAOSOCIALCLIENTE"))
        .Faixa(1, 999999999);
    dica(r.Campo(L("SERIENS"))
             .Label(L("Série"))
             .Dicionario(L("SERIENS"))
             .Lookup(L("KalvoDCServicoNotaSerie"), L("CODIGOESCRIT;SERIENS"), L("SERIENS")),
         "Série da nota de serviço");
    dica(r.Campo(L("NUMERONS"))
             .Label(L("Nota Serviço"))
             .Dicionario(L("NUMERONS"))
             .Lookup(L("KalvoDCServicoNota"), L("CODIGOESCRIT;SERIENS;NUMERONS"), L("NUMERONS"))
             .Faixa(0, 999999999),
         "Número da nota de serviço");
    dica(r.Campo(L("DATAEMISSAOCR")).Label(L("Data Emissão")).Requerido().Controle(ntcActData),
         "Data de emissão da conta a receber");
    dica(r.Campo(L("DATAVCTOCR")).Label(L("Data Vencimento")).Requerido().Controle(ntcActData),
         "Data de vencimento da conta a receber");
    dica(r.Campo(L("VALORCR")).Label(L("Valor")).Requerido().Padrao(L("0")).Formato(dinheiro),
         "Valor da conta a receber");
    // Not marked as required here, because that depends on the record: GerenciarCampoCodigoConta
    // switches it according to the invoice series and number.
    r.Campo(L("CODIGOCAIXAPLANO"))
        .Label(L("Plano Caixa"))
        .Dicionario(L("CODIGOCAIXAPLANO"))
        .Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("CODIGOCONTA"));
    // The column and the lookup's key have different names, CODIGOCAIXAPLANO and CODIGOCONTA, so
    // the linking column is given explicitly.
    r.Campo(L("CODIGOCAIXAPLANO")).Definicao.LinkKeyFields = L("CODIGOCAIXAPLANO");
    // AplicarRegrasEdicao and ValidarDado compare this field with 3 to recognise a settled title;
    // changing the numbers here means changing them there and in the browse.
    dica(r.Campo(L("STATUSCR"))
             .Label(L("Situação"))
             .Requerido()
             .Padrao(L("1"))
             .Combo({L("Aberto=1"), L("Parcial=2"), L("Total=3")}),
         "Situação da conta a receber");
    dica(r.Campo(L("OBSERVCR")).Label(L("Observação")), "Inserir informações sobre a conta a receber");
    r.Campo(L("CODIGOCAIXACONTA"))
        .Oculto()
        .Dicionario(L("CODIGOCAIXACONTA"))
        .Lookup(L("KalvoDCCaixaConta"), L("CODIGOCAIXACONTA"), L("DESCRCAIXACONTA"));
    r.Campo(L("NOSSONUMERO")).Label(L("Nosso Número"));
    dica(r.Campo(L("CODIGOBARRA")).Label(L("Código Barras")), "Código de barras do boleto bancário");
    r.Campo(L("CODIGOUSUARIO")).Oculto().Requerido().Dicionario(L("CODIGOUSUARIO")).Definicao.Importar = false;
    r.Campo(L("DATAHORALCTO")).Label(L("Lançamento")).Oculto().Requerido().Definicao.Importar = false;
    r.Campo(L("ORIGEMDADO"))
        .Requerido()
        .Dicionario(L("ORIGEMDADO"))
        .Combo({L("Automático=1"), L("Digitado=2"), L("Importado=3"), L("Duplicado=4"), L("CRM=6")});
    // The tax columns differ only in name and label, so one loop gives them all the same hidden
    // state and number format.
    const char *ocultos[][2] = {
        {"BASECSLL", "Base CSLL"},     {"BASEPIS", "Base PIS"},     {"BASECOFINS", "Base COFINS"},
        {"ALIQCSLL", "Alíquota CSLL"}, {"ALIQPIS", "Alíquota PIS"}, {"ALIQCOFINS", "Alíquota COFINS"},
        {"VALORCSLL", "Valor CSLL"},   {"VALORPIS", "Valor PIS"},   {"VALORCOFINS", "Valor COFINS"}};
    for (const auto &o : ocultos)
        r.Campo(L(o[0])).Label(L(o[1])).Oculto().Formato(dinheiro);
    r.Campo(L("CODIGOPROTOCOLO"))
        .Oculto()
        .Dicionario(L("CODIGOPROTOCOLO"))
        .Lookup(L("KalvoDCProtocolo"), L("CODIGOPROTOCOLO"));
    r.Campo(L("SEQITEMPRO"))
        .Oculto()
        .Dicionario(L("SEQITEMPRO"))
        .Lookup(L("KalvoDCProtocoloItem"), L("CODIGOPROTOCOLO;SEQITEMPRO"));
    return r;
}

// Defined here rather than inline because destroying FDivisao needs its complete type, which this
// file includes.
TKalvoDMContaReceber::~TKalvoDMContaReceber() = default;

void TKalvoDMContaReceber::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    FGravando = false;
    FDMIntegracaoCtb.reset();
    TnField *doc = Campo(L("NUMERODCTOCR"));
    // The handler already on the field is kept and called first, so assigning the new one does not
    // drop the earlier validation.
    auto anterior = doc->OnValidate;
    doc->OnValidate = [this, anterior](TnField *f, const QVariant &v) {
        if (anterior)
            anterior(f, v);
        // The digit rule applies while a new receivable is typed. It is skipped while a split is
        // being written, since instalment documents such as "12-1" contain a dash, and for null,
        // which is left to the required-field check.
        if (!FSomenteDigitos || FGravando || nValor::IsNull(v))
            return;
        for (const QChar c : nValor::AsString(v))
            if (c < u'0' || c > u'9')
                throw EnField(f->FieldName(), L("O documento aceita somente os dígitos de 0 a 9."));
    };
}

void TKalvoDMContaReceber::DataModuleDestroy()
{
    TnDMClientDataSet::DataModuleDestroy();
    // The split object was built with a reference to this entity, so it is released here, while
    // the entity still exists.
    FDivisao.reset();
    FDMIntegracaoCtb.reset();
    DoFormDestroy();
}

void TKalvoDMContaReceber::Refresh()
{
    TnDMClientDataSet::Refresh();
    // Refreshes the accounting module only if it has already been made; a refresh never creates
    // it.
    if (FDMIntegracaoCtb)
        FDMIntegracaoCtb->Refresh();
}

void TKalvoDMContaReceber::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // Invoice generation fills the series and number, which later decide whether the client and
    // cash plan may be edited, so they are not open to typing.
    for (const char *f :
         {"SERIENS", "NUMERONS", "STATUSCR", "NOSSONUMERO", "CODIGOBARRA", "CODIGOUSUARIO", "DATAHORALCTO"})
        EdReadOnlyField(L(f), true);
    form.AdicionarBotao({.Nome = L("DividirContaReceber"),
                         .Caption = L("Dividir Contas a Receber"),
                         .Hint = L("Dividir Contas a Receber"),
                         .Atalho = L("F6"),
                         .OnClick = [this] { AbrirDivisao(); }});
    // The footer: who last wrote the receivable, and when.
    form.AdicionarPainelStatus({L("pnlStatusLancamento"), [this] {
                                    // An import, a closed dataset or an empty one gives an empty
                                    // footer, so the two fields are read only when there is a
                                    // current record.
                                    if (!Interativo() || Importacao() || !nClientDataSet()->Active() ||
                                        nClientDataSet()->IsEmpty())
                                        return QString();
                                    return KalvoFormatarNomeDataCadastro(Campo(L("CODIGOUSUARIO"))->Value(),
                                                                         Campo(L("DATAHORALCTO"))->Value(), &Conexao());
                                }});
}

// A title counts as coming from an invoice only when both parts are filled: series "A" with number
// 0 is treated as not belonging to one.
bool TKalvoDMContaReceber::DaNotaFiscal() const
{
    return !Vazio(Campo(L("SERIENS"))) && !ZeroOuVazio(Campo(L("NUMERONS")));
}

void TKalvoDMContaReceber::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // The base call runs even on a closed dataset, but the rules below read the current record and
    // need it open.
    if (!nClientDataSet()->Active())
        return;
    // A null sender stands for a pass over the whole record rather than a change in one field; the
    // cash plan control is enabled or disabled only on that pass.
    if (Form() && !Importacao() && !sender)
        EdEnabledField(L("CODIGOCAIXAPLANO"), Vazio(Campo(L("SERIENS"))) && ZeroOuVazio(Campo(L("NUMERONS"))));
    AplicarRegrasEdicao();
    // Filling or clearing either part of the invoice reference can change whether the cash plan is
    // required, so it is worked out again at once.
    if (sender && (sender->FieldName() == L("SERIENS") || sender->FieldName() == L("NUMERONS")))
        GerenciarCampoCodigoConta();
}

// Which fields the form lets the user change, and the accounting button.
void TKalvoDMContaReceber::AplicarRegrasEdicao()
{
    const TnField *status = Campo(L("STATUSCR"));
    // A null status, as on a record not yet filled in, counts as not settled and leaves the fields
    // open.
    const bool quitado = !status->IsNull() && status->AsInteger() == 3;
    // These locks act on the form controls only. ValidarDado repeats the corresponding checks at
    // validation, which also covers changes made without a form.
    if (Form()) {
        EdEnabledField(L("CODIGOCLIENTE"), !quitado && Vazio(Campo(L("SERIENS"))));
        EdEnabledField(L("DATAVCTOCR"), !quitado);
        EdEnabledField(L("VALORCR"), !quitado);
    }
    // Outside the form test on purpose of scope: the flag is updated for records handled without a
    // form as well.
    FIntegracaoCtbHabilitada = Vazio(Campo(L("SERIENS"))) && ZeroOuVazio(Campo(L("NUMERONS")));
}

void TKalvoDMContaReceber::GerenciarCampoCodigoConta()
{
    // The exact opposite of DaNotaFiscal: one missing part is enough to make the cash plan
    // required, and it becomes optional only when series and number are both present.
    const bool manual = Vazio(Campo(L("SERIENS"))) || ZeroOuVazio(Campo(L("NUMERONS")));
    EdRequiredField(L("CODIGOCAIXAPLANO"), manual);
}

void TKalvoDMContaReceber::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet *ds = nClientDataSet();
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    const TnField *doc = Campo(L("NUMERODCTOCR"));
    // Looks for the document in the database so that the user gets a readable message. Rows posted
    // here but not yet written are not seen by this query, and another session may still insert
    // the same document afterwards; the table key catches those.
    if (ds->State() == dsInsert && !escrit->IsNull() && !Vazio(doc) &&
        nDMSQLDataSet::PegarTemRegistro(L("CONTARECEBER"), L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                        {escrit->AsInteger(), doc->AsString()}, &Conexao()))
        throw EnException(KalvoSDocumentoExistente());

    const TnField *emissao = Campo(L("DATAEMISSAOCR"));
    const TnField *vcto = Campo(L("DATAVCTOCR"));
    // Equal dates are accepted: issued and due on 10 March passes, due on 9 March is refused.
    if (!emissao->IsNull() && !vcto->IsNull() && emissao->AsDate() > vcto->AsDate())
        throw EnField(L("DATAVCTOCR"), KalvoSDataVctoDataEmiss());

    // A settled title keeps its client, due date and value; an invoice's title keeps its client.
    if (ds->State() == dsEdit) {
        // The locks depend on the values as they were read. Someone who changes a settled title's
        // status from 3 to 1 and its value in the same edit is still refused.
        const QVariant statusLido = Campo(L("STATUSCR"))->OldValue();
        const bool quitado = !nValor::IsNull(statusLido) && nValor::AsInt64(statusLido, L("STATUSCR")) == 3;
        const bool daNota = !nValor::AsString(Campo(L("SERIENS"))->OldValue()).trimmed().isEmpty();
        for (const char *nome : {"CODIGOCLIENTE", "DATAVCTOCR", "VALORCR"}) {
            const TnField *f = Campo(L(nome));
            const bool travado = quitado || (daNota && f->FieldName() == L("CODIGOCLIENTE"));
            // Values are compared rather than checking for an assignment, so writing the same
            // value back into a locked field is accepted.
            if (travado && nValor::Comparar(f->Value(), f->OldValue()) != 0)
                throw EnField(f->FieldName(),
                              quitado ? L("A conta a receber está quitada: o campo \"%1\" não pode ser alterado.")
                                            .arg(f->DisplayLabel())
                                      : L("O cliente da conta a receber de uma nota fiscal não pode ser alterado."));
        }
    }

    const TnField *plano = Campo(L("CODIGOCAIXAPLANO"));
    // The chart of accounts belongs to the financial module: without it there is nothing to look up.
    if (!plano->IsNull() && Conexao().Dialect().TableExists(Conexao(), L("FPRCONTA"))) {
        const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"),
                                                             {plano->AsInteger()}, &Conexao());
        // Accounts of type 1 are refused. A null type passes, so this check alone does not prove
        // that the account exists.
        if (!nValor::IsNull(tipo) && nValor::AsInt64(tipo, L("TIPOCONTA")) == 1)
            throw EnField(L("CODIGOCAIXAPLANO"), KalvoSCaixaPlanoSintetico());
    }
}

// Gives the document its number. For a document field marked AutoIncrementar the result is true
// even when no number was assigned, for example during an edit or when the field is already
// filled; for other fields it is false.
bool TKalvoDMContaReceber::DMAutoIncrementarCheck(TnField *field)
{
    if (field->FieldName().compare(L("NUMERODCTOCR"), Qt::CaseInsensitive) != 0)
        return false;
    if (!field->Definicao().AutoIncrementar)
        return false;
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    // Numbered only while the user types a new receivable on the form.
    if (Interativo() && nClientDataSet()->State() == dsInsert && field->IsNull() && !escrit->IsNull()) {
        qint64 n = ProximoDocumento(escrit->AsInteger(), &Conexao());
        // Rows posted here and not written yet hold numbers too.
        TnClientDataSet *ds = nClientDataSet();
        // Rows are read by index, which leaves the cursor on the record being inserted. If the
        // database gives 42 and this office has unwritten rows 42 and 43, n ends at 44.
        for (int r = 0; r < ds->RecordCount(); ++r) {
            if (nValor::Comparar(ds->ValueAt(r, escrit->Index()), escrit->Value()) != 0)
                continue;
            const qint64 outro = NumeroDoDocumento(nValor::AsString(ds->ValueAt(r, field->Index())));
            // The strict comparison keeps outro + 1 within the limit: an unwritten 99999 would
            // otherwise propose 100000.
            if (outro >= 1 && outro < kMaiorDocumentoAutomatico)
                n = qMax(n, outro + 1);
        }
        field->SetAsString(QString::number(n));
        // Read in nClientDataSetAfterPost, which remembers the document as numbered by the entity
        // and not typed.
        FNumerouAgora = true;
    }
    return true;
}

void TKalvoDMContaReceber::PadroesContexto()
{
    TnDMClientDataSet::PadroesContexto();
    const int escrit = nCodigoEscritAtivo();
    // An active office of 0 means none is selected, and the field is then left as the base set it.
    if (escrit != 0)
        Campo(L("CODIGOESCRIT"))->SetAsInteger(escrit);
}

void TKalvoDMContaReceber::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    // Imported rows skip the digit rule, so their documents may contain letters.
    if (Importacao())
        return;
    // Stays in force until this insert is posted or cancelled; both handlers lift it again.
    SomenteDigitos(true);
    AplicarRegrasEdicao();
    GerenciarCampoCodigoConta();
}

void TKalvoDMContaReceber::nClientDataSetBeforePost()
{
    // The state has to be noted now, because after the post the dataset is no longer in dsInsert
    // and AfterPost could not tell an insert from an edit.
    FEstavaInsert = nClientDataSet()->State() == dsInsert;
    // Cleared before the base handler runs, so that numbering done within it can set the mark for
    // AfterPost.
    FNumerouAgora = false;
    GerenciarCampoCodigoConta(); // also for rows that come without a form or by import
    TnDMClientDataSet::nClientDataSetBeforePost();
}

void TKalvoDMContaReceber::nClientDataSetAfterPost()
{
    // Only documents numbered here are remembered. A typed document is never replaced at write
    // time; if it clashes, the clash is reported.
    if (FNumerouAgora)
        FNumeradosAuto.insert(ChaveAuto(Campo(L("CODIGOESCRIT"))->Value(), Campo(L("NUMERODCTOCR"))->Value()));
    FNumerouAgora = false;
    if (FEstavaInsert)
        SomenteDigitos(false);
    FEstavaInsert = false;
    // Emptied before the base handler and read after it, because a write triggered in between adds
    // documents to the list through nDataSetProviderAfterUpdateRecord.
    FSemContabilizacao.clear();
    TnDMClientDataSet::nClientDataSetAfterPost();
    // With no changes pending, everything has been written and the marks are no longer needed.
    // While rows wait, the marks must stay, or those rows would lose their renumbering.
    if (nClientDataSet()->ChangeCount() == 0)
        FNumeradosAuto.clear();
    // One message covers all the documents collected during the write, and it is not shown during
    // an import.
    if (!FSemContabilizacao.isEmpty() && !Importacao())
        Ndialogs::nShowMessage(
            L("O escritório contabiliza pelo regime de competência, mas a geração dos lançamentos contábeis não está "
              "disponível: nenhum lançamento contábil foi feito para o documento %1.")
                .arg(FSemContabilizacao.join(L(", "))));
    FSemContabilizacao.clear();
}

// The financial module's setting wins when it has a value; the office setting is consulted only
// when that table does not exist or yields null. A "0" in FPRCFGFINANCEIRO therefore returns false
// even if CFGESCRITORIO holds "1". Anything other than "1" counts as no.
bool TKalvoDMContaReceber::ContabilizaCompetencia(int codigoEscrit)
{
    TnDMConexao &con = nDMConexao();
    QVariant v;
    if (con.Dialect().TableExists(con, L("FPRCFGFINANCEIRO")))
        v = nDMSQLDataSet::PegarValorCampo(L("FPRCFGFINANCEIRO"), L("CONTABILIZA"), L("CODIGOESCRIT = ?"),
                                           {codigoEscrit});
    if (nValor::IsNull(v))
        v = nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"), L("CONTABILIZA"), L("CODIGOESCRIT = ?"), {codigoEscrit});
    return !nValor::IsNull(v) && nValor::AsString(v).trimmed() == L("1");
}

void TKalvoDMContaReceber::nClientDataSetBeforeCancel()
{
    TnDMClientDataSet::nClientDataSetBeforeCancel();
    // Noted before the cancel takes place, since the insert state is gone by the time AfterCancel
    // runs.
    FEstavaInsert = nClientDataSet()->State() == dsInsert;
}

void TKalvoDMContaReceber::nClientDataSetAfterCancel()
{
    TnDMClientDataSet::nClientDataSetAfterCancel();
    if (FEstavaInsert)
        SomenteDigitos(false);
    FEstavaInsert = false;
    // Cancelling brings back the earlier status and series, so the enabled fields have to be
    // worked out again.
    AplicarRegrasEdicao();
}

void TKalvoDMContaReceber::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // Titles without a complete invoice reference can be deleted without the invoice check below.
    if (!DaNotaFiscal())
        return;
    const QVariant cancelada = nDMSQLDataSet::PegarValorCampo(
        L("SERVICONOTA"), L("CANCELADANS"), L("CODIGOESCRIT = ? and NUMERONS = ? and SERIENS = ?"),
        {Campo(L("CODIGOESCRIT"))->AsInteger(), Campo(L("NUMERONS"))->AsInteger(), Campo(L("SERIENS"))->AsString()},
        &Conexao());
    // Refuses unless the invoice is explicitly marked "1" as cancelled; a null result, including
    // an invoice that is not found, blocks the deletion too.
    if (nValor::IsNull(cancelada) || nValor::AsString(cancelada).trimmed() != L("1"))
        throw EnException(KalvoSExcluirContaNotaNaoCancelada());
}

void TKalvoDMContaReceber::nClientDataSetAfterScroll()
{
    TnDMClientDataSet::nClientDataSetAfterScroll();
    AplicarRegrasEdicao();
    GerenciarCampoCodigoConta();
    // An open split follows the current receivable. While it is writing, its own changes move the
    // dataset, and reacting to them would disturb the work in progress.
    if (FDivisao && FDivisao->Aberta() && !FGravando)
        FDivisao->DepoisMover();
}

void TKalvoDMContaReceber::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    // The instalments of a split keep the origin of the receivable they come from.
    if (!sender && FGravando && FDivisao && FDivisao->Aberta())
        Campo(L("ORIGEMDADO"))->SetAsInteger(FDivisao->Origem().OrigemDado);
}

// First step of a split: it makes the split object once, reuses it afterwards and opens it on the
// entity. GravarParcelas then writes the instalments and FecharFormParcela closes it.
void TKalvoDMContaReceber::ProcessarContasReceber()
{
    if (!FDivisao)
        FDivisao = std::make_unique<TKalvoDivisaoContaReceber>(*this);
    FDivisao->Abrir();
}

void TKalvoDMContaReceber::GravarParcelas()
{
    // Writing requires an earlier ProcessarContasReceber; without an open split this raises an
    // error instead of doing nothing.
    if (!FDivisao || !FDivisao->Aberta())
        throw EnException(L("A divisão da conta a receber não está aberta."));
    FDivisao->Gravar();
}

void TKalvoDMContaReceber::AbrirDivisao()
{
    if (!nClientDataSet()->Active() || nClientDataSet()->IsEmpty())
        return;
    // A receivable that cannot be split is refused at once, before the window opens.
    {
        // A separate temporary object makes the check, so FDivisao stays as it was. If Abrir
        // throws, the method ends here and no window appears.
        TKalvoDivisaoContaReceber verificar(*this);
        verificar.Abrir();
        verificar.Fechar();
    }
    std::unique_ptr<TnDMPowerParam> dp = CriarDMNovoAs<TnDMPowerParam>(L("TKalvoDPDividirContaReceber"));
    dp->Configurar();
    // The window receives only the key, as text, and has to find the receivable by it.
    dp->Param(L("pCodigoEscrit")).SetAsString(Campo(L("CODIGOESCRIT"))->AsString());
    dp->Param(L("pNumeroDctoCR")).SetAsString(Campo(L("NUMERODCTOCR"))->AsString());
    nExibirModal(*dp);
    // The key is copied before Refresh, because reloading can change the current row. If document
    // 120 was split, the search for 120 fails and the second one looks for the name of its first
    // instalment.
    const QVariantList chave = {Campo(L("CODIGOESCRIT"))->Value(), Campo(L("NUMERODCTOCR"))->Value()};
    Refresh();
    // Back on the receivable, now instalment 1 when it was split.
    if (!nClientDataSet()->Locate(L("CODIGOESCRIT;NUMERODCTOCR"), chave))
        nClientDataSet()->Locate(L("CODIGOESCRIT;NUMERODCTOCR"), {chave[0], TKalvoDivisaoContaReceber::DocumentoParcela(
                                                                                nValor::AsString(chave[1]), 1)});
}

void TKalvoDMContaReceber::FecharFormParcela()
{
    if (FDivisao)
        FDivisao->Fechar();
}

// A document the entity numbered is numbered again inside the write, under a
// savepoint: when another user stored the same number meanwhile, the next free one is taken.
void TKalvoDMContaReceber::nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                              TnDelta &delta, TnUpdateKind kind, bool &applied)
{
    TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(sender, source, delta, kind, applied);
    // An applied row has already been written by the base handler, and updates and deletes keep
    // their number, so all of these follow the normal path.
    if (applied || kind != ukInsert)
        return;
    const QVariant escrit = PegarValorDelta(delta, L("CODIGOESCRIT"));
    // Documents that were typed, imported or created by a split are not in the set and are
    // inserted by the provider with the number they carry.
    if (!FNumeradosAuto.contains(ChaveAuto(escrit, PegarValorDelta(delta, L("NUMERODCTOCR")))))
        return;

    QStringList colunas, marcas;
    QVariantList valores;
    int posDocumento = -1;
    for (int i = 0; i < delta.FieldCount(); ++i) {
        const TnDeltaField &f = delta.Fields(i);
        // Null fields are left out of the statement, so the database can apply column defaults.
        if (f.IsNull())
            continue;
        // The position refers to valores, not to the delta: if the second field is null and the
        // document is the third, i is 2 but the position is 1. Entries in FNumeradosAuto carry a
        // number, so a row that reaches this point has its document filled.
        if (f.FieldName().compare(L("NUMERODCTOCR"), Qt::CaseInsensitive) == 0)
            posDocumento = valores.size();
        colunas << f.FieldName();
        marcas << L("?");
        valores << f.Value();
    }
    const QString insert =
        L("insert into CONTARECEBER (%1) values (%2)").arg(colunas.join(L(", ")), marcas.join(L(", ")));
    TnDMConexao &con = sender->Connection();
    const int escritorio = nValor::AsString(escrit).toInt();
    constexpr int kTentativas = 10;
    for (int tentativa = 1;; ++tentativa) {
        // Each attempt has its own savepoint, so a failed insert is undone alone and the other
        // rows of the same transaction survive.
        TnSavepoint sp(con);
        // The number is looked up afresh on every attempt, the first included. A receivable posted
        // as 42 can therefore be stored as 43 if 42 was taken in the meantime.
        const qint64 numero = ProximoDocumento(escritorio, &con);
        valores[posDocumento] = QString::number(numero);
        try {
            Nutildb::ExecutarSQLDireto(insert, valores, &con);
            sp.Release();
            // Puts the number really stored into the delta, from which
            // nDataSetProviderAfterUpdateRecord takes the document for the accounting entries.
            delta.FieldByName(L("NUMERODCTOCR")).SetNewValue(QString::number(numero));
            // Tells the provider that the row is written; otherwise it would insert it a second
            // time.
            applied = true;
            return;
        } catch (const EnKeyClash &) {
            // Only a key clash leads to another attempt; other errors leave the loop at once. The
            // tenth clash is raised again with an explanation, which stops the loop from running
            // without end.
            sp.RollbackTo();
            sp.Release();
            if (tentativa >= kTentativas)
                throw EnKeyClash(L("Não foi possível reservar um número de documento livre após %1 tentativas: "
                                   "outros usuários gravam ao mesmo tempo.")
                                     .arg(kTentativas));
        }
    }
}

void TKalvoDMContaReceber::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                             TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    // Accounting entries are generated for new receivables only, not when one is changed or
    // deleted.
    if (kind != ukInsert)
        return;
    // Without the financial module's accounting entries there is nothing to generate: the user is told
    // when the office expects them.
    IKalvoLancamentoContabil *ctb = ModuloIntegracaoCtb(true);
    if (!ctb) {
        // A missing module does not stop the write. The document is only noted when the office
        // expects entries, and nClientDataSetAfterPost shows the list.
        if (ContabilizaCompetencia(nValor::AsInteger(PegarValorDelta(delta, L("CODIGOESCRIT")), L("CODIGOESCRIT"))))
            FSemContabilizacao.append(nValor::AsString(PegarValorDelta(delta, L("NUMERODCTOCR"))));
        return;
    }
    // Values come from the delta and not from the current record, because the row being written
    // need not be the one the cursor is on.
    PreencherParametrosCtb(PegarValorDelta(delta, L("CODIGOESCRIT")), PegarValorDelta(delta, L("NUMERODCTOCR")),
                           PegarValorDelta(delta, L("CODIGOCLIENTE")), PegarValorDelta(delta, L("DATAEMISSAOCR")),
                           PegarValorDelta(delta, L("VALORCR")));
    ctb->GerarContabilizacao();
}

// The accounting-entry module of the financial module, made on first use and
// owned by the entity; nullptr when that module is not installed.
IKalvoLancamentoContabil *TKalvoDMContaReceber::ModuloIntegracaoCtb(bool criar)
{
    // With criar false, or once the module exists, nothing is created: the result is the existing
    // module or nullptr.
    if (FDMIntegracaoCtb || !criar)
        return dynamic_cast<IKalvoLancamentoContabil *>(FDMIntegracaoCtb.get());
    // The name must be both registered and available before the object is created; otherwise
    // callers get nullptr and choose how to react.
    if (!Registrada(kModuloLctoCtb) || !nClasseDisponivel(kModuloLctoCtb))
        return nullptr;
    std::unique_ptr<IKalvoLancamentoContabil> criado = CriarDMNovoAs<IKalvoLancamentoContabil>(kModuloLctoCtb);
    IKalvoLancamentoContabil *ctb = criado.get();
    // Ownership passes from the interface pointer to FDMIntegracaoCtb, held as a component. The
    // raw ctb pointer stays valid as long as that member keeps the object.
    FDMIntegracaoCtb = std::unique_ptr<TnComponent>(dynamic_cast<TnComponent *>(criado.release()));
    FDMIntegracaoCtb->SetInstanceName(L("TribContaReceber"));
    // Adds only the parameters the module does not already have, which avoids duplicates. Together
    // they are the five that PreencherParametrosCtb sets, so a new one must be added in both
    // places.
    if (auto *pp = qobject_cast<TnDMPowerParam *>(FDMIntegracaoCtb.get())) {
        if (!pp->EdFindFieldControl(L("pNumeroDcto")))
            pp->npqPowerParam().Add({.Alias = L("pNumeroDcto"), .Caption = L("Documento")});
        if (!pp->EdFindFieldControl(L("pCodigoCliente")))
            pp->npqPowerParam().Add({.Alias = L("pCodigoCliente")});
        for (const char *p : {"pCodigoEscrit", "pValor"})
            if (!pp->EdFindFieldControl(L(p)))
                pp->npqPowerParam().Add({.Alias = L(p)});
        if (!pp->EdFindFieldControl(L("pDataEmissao")))
            pp->npqPowerParam().Add({.Alias = L("pDataEmissao"), .CtrlType = ntcActData});
    }
    return ctb;
}

void TKalvoDMContaReceber::PreencherParametrosCtb(const QVariant &escrit, const QVariant &documento,
                                                  const QVariant &cliente, const QVariant &emissao,
                                                  const QVariant &valor)
{
    // Expects ModuloIntegracaoCtb to have made the module first. Without one, or when it is not a
    // parameter module, nothing is filled and no error is raised.
    auto *pp = qobject_cast<TnDMPowerParam *>(FDMIntegracaoCtb.get());
    if (!pp)
        return;
    pp->Param(L("pCodigoEscrit")).SetAsString(nValor::AsString(escrit));
    pp->Param(L("pNumeroDcto")).SetAsString(nValor::AsString(documento));
    pp->Param(L("pCodigoCliente")).SetAsString(nValor::AsString(cliente));
    pp->Param(L("pDataEmissao")).SetAsDate(nValor::AsDate(emissao, L("DATAEMISSAOCR")));
    // A null value is passed as a default Decimal, which avoids converting null.
    pp->Param(L("pValor")).SetAsDecimal(nValor::IsNull(valor) ? Decimal() : nValor::AsDecimal(valor, L("VALORCR")));
}

void TKalvoDMContaReceber::AbrirIntegracaoContabil()
{
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    // Without an open dataset and a filled office there is no receivable to show, and the request
    // is ignored silently.
    if (!nClientDataSet()->Active() || escrit->IsNull() || escrit->AsInteger() == 0)
        return;
    IKalvoLancamentoContabil *ctb = ModuloIntegracaoCtb(true);
    // Here the user asked for the entries, so a missing module is an error, unlike on insert,
    // where it is only noted.
    if (!ctb)
        throw EnException(L("Os lançamentos contábeis do módulo financeiro não estão disponíveis."));
    // No write is under way, so the values are taken from the current record instead of a delta.
    PreencherParametrosCtb(escrit->Value(), Campo(L("NUMERODCTOCR"))->Value(), Campo(L("CODIGOCLIENTE"))->Value(),
                           Campo(L("DATAEMISSAOCR"))->Value(), Campo(L("VALORCR"))->Value());
    ctb->CarregarContabilizacao();
}

KALVO_REGISTER_CLASS(TKalvoDMContaReceber);

// ---------------------------------------------------------------- browse

TnRecursoDM TKalvoDCContaReceber::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Contas a Receber");
    r.OrdemCaption = L("Contas a Receber");
    r.CadCons = L("KalvoDMContaReceber");
    r.nLogChanges = false;
    r.DefAdic.VerificaSelecao = L("DataVctoCR_MAIORIGUAL;DataVctoCR_MENORIGUAL");
    // The inner join leaves out a receivable whose client has no PESSOAFINANCEIRO row. The
    // client's NOME is renamed to RAZAOSOCIALCLIENTE, the name that the second index and the field
    // below use.
    r.CommandText = L("select R.CODIGOESCRIT, R.NUMERODCTOCR, R.CODIGOCLIENTE, C.NOME as RAZAOSOCIALCLIENTE, "
                      "R.SERIENS, R.NUMERONS, R.DATAEMISSAOCR, R.DATAVCTOCR, R.VALORCR, R.STATUSCR, R.NOSSONUMERO "
                      "from CONTARECEBER R inner join PESSOAFINANCEIRO C on R.CODIGOCLIENTE = C.CODIGOPESSOAFIN "
                      "order by R.CODIGOESCRIT, R.NUMERODCTOCR");
    r.Indexs = {{L("Escritório\\Documento\\Cliente"), L("CodigoEscrit;NumeroDctoCR;CodigoCliente")},
                {L("Razão Social"), L("RazaoSocialCliente")}};
    r.Menu({7}, L("02 Movimentos\\03 Financeiro\\00 Consultas"), L("Contas a Receber"), 17);
    r.DefAdic.Menus.last().criarMenu = false;
    // The rows come from the select above and no table is named, so each column gets its type
    // here; a column added to the select needs its own entry.
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Tipagem(TnFieldType::Integer).Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("NUMERODCTOCR")).Label(L("Documento")).Tipagem(TnFieldType::String, 15).Dicionario(L("NUMERODCTOCR"));
    r.Campo(L("CODIGOCLIENTE")).Label(L("Cliente")).Tipagem(TnFieldType::Integer).Dicionario(L("CODIGOCLIENTE"));
    r.Campo(L("RAZAOSOCIALCLIENTE")).Tipagem(TnFieldType::String, 100).Requerido().Largura(40);
    r.Campo(L("SERIENS")).Label(L("Série")).Tipagem(TnFieldType::String, 4).Dicionario(L("SERIENS"));
    r.Campo(L("NUMERONS")).Label(L("Nota Serviço")).Tipagem(TnFieldType::Integer).Dicionario(L("NUMERONS"));
    r.Campo(L("DATAEMISSAOCR")).Label(L("Data Emissão")).Tipagem(TnFieldType::Date);
    r.Campo(L("DATAVCTOCR")).Label(L("Data Vencimento")).Tipagem(TnFieldType::Date);
    // The 2 comes before the 18 here, the reverse of the order in the table's Numeric definition.
    r.Campo(L("VALORCR")).Label(L("Valor")).Tipagem(TnFieldType::Decimal, 2, 18).Formato(L("#,##0.00"));
    r.Campo(L("STATUSCR"))
        .Label(L("Situação"))
        .Tipagem(TnFieldType::SmallInt)
        .Combo({L("Aberto=1"), L("Parcial=2"), L("Total=3")});
    r.Campo(L("NOSSONUMERO")).Label(L("Nosso Número")).Tipagem(TnFieldType::LargeInt);
    return r;
}

void TKalvoDCContaReceber::AntesConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    // The resource gives this column no label, so the caption is set on the field itself before
    // the form is configured.
    Campo(L("RAZAOSOCIALCLIENTE"))->SetDisplayLabel(L("Razão Social"));
}

KALVO_REGISTER_CLASS(TKalvoDCContaReceber);
