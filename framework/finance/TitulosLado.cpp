/*
 * Serves payable and receivable titles with the same code: a TnLadoTitulos record holds the names,
 * captions and functions in which the two sides differ, and its Coluna turns column patterns into
 * real names. The nFprTitulosLado functions use the record to declare form fields, queries and
 * tables. The header and instalment modules reach it through Lado() to enable fields, check data
 * and keep header and instalments in step. Accounting warnings are collected while a header is
 * written and shown once it is saved. After saves and deletes both modules notify the lookup lists
 * with the side's Finalidade.
 */
#include "framework/finance/TitulosLado.h"

#include "framework/contracts/LancamentoContabil.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Provider.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/data/TipoCampo.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/ListaCds.h"
#include "framework/finance/ModuloContabilDocumento.h"
#include "framework/finance/Parcelamento.h"
#include "framework/finance/TitulosPagar.h"

#include <QHash>

#include <utility>

namespace
{
// A null value becomes 0, so keys read from a delta can be passed on as plain integers.
int Inteiro(const QVariant &v, const QString &campo)
{
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, campo);
}

// Gives the payable check the form that the side's TemBaixa pointer takes, so that callers ask
// about settlements without knowing the side.
bool TemPagamento(TnDMConexao &con, int escrit, int cab, int parcela)
{
    return nFprContaPagar::TemPagamento(con, escrit, cab, parcela);
}

// The receivable counterpart, stored in the same pointer.
bool TemRecebimento(TnDMConexao &con, int escrit, int cab, int parcela)
{
    return nFprContaReceber::TemRecebimento(con, escrit, cab, parcela);
}

} // namespace

// %N stands for the long name and %S for the short one: for payables "VALOR%SCAB" becomes
// VALORPAGCAB and "CODIGO%NCAB" becomes CODIGOPAGARCAB, while the first gives VALORRECCAB for
// receivables. A name without either mark comes back unchanged.
QString TnLadoTitulos::Coluna(const char *modelo) const
{
    return L(modelo).replace(L("%N"), Nome).replace(L("%S"), Sufixo);
}

// The shared header functions of nFprCabecalhoTitulos get their column names from here, so they
// need no knowledge of the side.
nFprCabecalhoTitulos::TnColunas TnLadoTitulos::Colunas() const
{
    return {.Codigo = CodigoCab(),
            .Valor = Coluna("VALOR%SCAB"),
            .Emissao = Coluna("DATALANCAMENTO%SCAB"),
            .Vencimento = Coluna("DATAVENCTO%SCAB"),
            .Origem = Coluna("ORIGEM%S")};
}

namespace
{
// The record is filled by position, so these values must stay in the order of the fields of
// TnLadoTitulos. Many neighbours are strings, and two of them swapped would still compile and only
// show up as wrong captions or names.
TnLadoTitulos CriarLado(bool pagar)
{
    const auto lado = [pagar](const char *aPagar, const char *aReceber) { return L(pagar ? aPagar : aReceber); };
    return {lado("PAGAR", "RECEBER"),
            lado("PAG", "REC"),
            pagar ? nFprParcelamento::TnListaTitulos::Pagar : nFprParcelamento::TnListaTitulos::Receber,
            pagar ? 2 : 1,
            lado("Contas a Pagar", "Contas a Receber"),
            lado("Fornecedor", "Cliente"),
            lado("Plano Despesa", "Plano Receita"),
            lado("conta a pagar", "conta a receber"),
            pagar ? kOrigemContaPagar : kOrigemContaReceberFinanceiro,
            lado("FprContaPagarCab", "FprContaReceberCab"),
            lado("Chave Conta a Pagar", "Chave Conta a Receber"),
            lado("CodigoPagarCab", "CodigoReceberCab"),
            pagar ? &nFprContaPagar::GravarParcelas : &nFprContaReceber::GravarParcelas,
            pagar ? &nFprContaPagar::AtualizarCabecalho : &nFprContaReceber::AtualizarCabecalho,
            pagar ? &TemPagamento : &TemRecebimento};
}
} // namespace

const TnLadoTitulos &nFprLadoPagar()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid for callers that hold it.
    static const TnLadoTitulos lado = CriarLado(true);
    return lado;
}

const TnLadoTitulos &nFprLadoReceber()
{
    // Kept in the same way as the payable side; the two records are separate objects and neither
    // changes after it is built.
    static const TnLadoTitulos lado = CriarLado(false);
    return lado;
}

// ---------------------------------------------------------------- declarations

namespace nFprTitulosLado
{

// Declares the half of the header that identifies the title and its document; CamposPlano declares
// the account and the payment plan. The columns here correspond to those of CabecalhoDocumento, so
// a change in one usually needs the other.
void CamposDocumento(TnRecursoDM &r, const TnLadoTitulos &lado)
{
    nFprCabecalhoTitulos::CampoDeEscritorio(r);
    r.Campo(lado.CodigoCab()).Label(L("Código")).Requerido().AutoIncrementar().Dicionario(lado.CodigoCab());
    nFprCabecalhoTitulos::CampoDePessoa(r, lado.Pessoa);
    r.Campo(lado.Coluna("DATALANCAMENTO%SCAB")).Label(L("Data Emissão")).Requerido().Separador(L("Cabeçalho"));
    r.Campo(lado.Coluna("DATAENTRADA%SCAB")).Label(L("Data Entrada"));
    r.Campo(L("NUMERONF")).Label(L("Nr NF"));
    r.Campo(L("SERIENF")).Label(L("Série"));
    r.Campo(L("ESPECIENF")).Label(L("Espécie"));
    r.Campo(L("CHAVENFECAB")).Label(L("Chave NF-e"));
    r.Campo(L("TIPODOCCAB")).Label(L("Tipo Documento")).Dicionario(L("TIPODOCCAB"));
    r.Campo(L("DESCRTIPODOCCAB")).Label(L("Documento"));
}

// Declares the same columns that CabecalhoPlano adds to the table.
void CamposPlano(TnRecursoDM &r, const TnLadoTitulos &lado)
{
    nFprCabecalhoTitulos::CampoDeConta(r, lado.Conta);
    r.Campo(L("HISTORICOCAIXACAB")).Label(L("Observação"));
    r.Campo(lado.Coluna("ORIGEM%S")).Label(L("Origem")).Oculto();
    // The number after each equals sign is the stored value. The value 1 is the one that
    // RegrasHabilitacao and ValidarDado test when they require the days between instalments.
    r.Campo(L("TIPOVENCTOCAB"))
        .Label(L("Tipo Vencimento"))
        .Requerido()
        .Combo({L("Data Fixa=0"), L("Dia Variável=1"), L("A Vista=2")})
        .Separador(L("Parcelamento"));
    r.Campo(L("DIASVENCTOCAB")).Label(L("Prazo entre parcelas (Em dias)"));
    r.Campo(L("PARCELASCAB")).Label(L("Parcelas")).Requerido();
    r.Campo(lado.Coluna("DATAVENCTO%SCAB")).Label(L("Primeiro Vencimento")).Requerido();
    r.Campo(lado.Coluna("VALOR%SCAB")).Label(L("Valor Total")).Requerido().Dicionario(L("DICVALOR"));
}

// The caller supplies the texts of the situation list, while the column names come from the side.
void CamposParcela(TnRecursoDM &r, const TnLadoTitulos &lado, const QStringList &situacoes)
{
    r.Tabela = lado.Tabela();
    r.Caption = L("Parcelamento");
    // Sorting by office, header and instalment code keeps the instalments of one title together.
    r.DefAdic.Ordem = L("CODIGOESCRIT;") + lado.CodigoCab() + u';' + lado.Codigo();
    nFprCabecalhoTitulos::CampoDeEscritorio(r);
    // The caption is copied first because replace changes the string in place and the side's
    // record is shared. "Contas a Pagar" becomes "Conta a Pagar".
    r.Campo(lado.CodigoCab()).Label(QString(lado.Caption).replace(L("Contas"), L("Conta"))).Oculto();
    r.Campo(lado.Codigo()).Label(L("Código Parcela")).Oculto();
    r.Campo(lado.Coluna("PARCELA%S")).Label(L("Parcela"));
    r.Campo(lado.Coluna("DATALANCAMENTO%S")).Label(L("Emissão")).Requerido();
    r.Campo(lado.Coluna("DATAVENCIMENTO%S")).Label(L("Vencimento")).Requerido();
    r.Campo(lado.Coluna("VALOR%S")).Label(L("Valor")).Requerido().Dicionario(L("DICVALOR"));
    r.Campo(lado.Coluna("SALDO%S")).Label(L("Saldo")).Requerido().Dicionario(L("DICVALOR"));
    r.Campo(lado.Coluna("SITUACAO%S")).Label(L("Situação")).Requerido().Combo(situacoes);
    r.Campo(lado.Coluna("HISTORICO%S")).Label(L("Observação"));
    nFprCabecalhoTitulos::CampoDeConta(r, lado.Conta);
    // Hidden after CampoDeConta has declared it: the account belongs to the header, and
    // AtualizarContaParcelas copies a change down to the instalments.
    r.Campo(L("CODIGOCONTA")).Oculto();
    nFprCabecalhoTitulos::CampoDePessoa(r, lado.Pessoa);
    r.Campo(L("CODIGOPESSOAFIN")).Oculto();
    r.Campo(lado.Coluna("DOCUMENTO%S")).Label(L("Documento")).Oculto();
    // The nominal value is filled by nClientDataSetBeforePost, which is why it can stay hidden
    // here together with the other settlement amounts.
    r.Campo(lado.Coluna("NOMINAL%S")).Label(L("Valor Nominal")).Oculto();
    r.Campo(lado.Coluna("JURO%S")).Label(L("Juros")).Oculto();
    r.Campo(lado.Coluna("MULTA%S")).Label(L("Multa")).Oculto();
    r.Campo(lado.Coluna("DESCONTO%S")).Label(L("Desconto")).Oculto();
    r.Campo(lado.Coluna("TARIFA%S")).Label(L("Tarifa")).Oculto();
    r.Campo(lado.Coluna("ORIGEM%S")).Label(L("Origem")).Oculto();
}

// Builds the query grid from column patterns. `colunas` holds patterns such as "VALOR%SCAB", but
// `ordem` goes into the SQL as it is and must already name real columns.
void Consulta(TnRecursoDM &r, const TnLadoTitulos &lado, const QStringList &colunas, const QString &ordem)
{
    r.Caption = lado.Caption;
    r.TipoForm = ntfConGrid;
    r.nLogChanges = false;
    QStringList select;
    // NOME is the one column taken from the person's table; the others are read from the header
    // table under the alias t_t.
    for (const QString &modelo : colunas)
        select << (modelo == L("NOME") ? L("PE.NOME") : L("t_t.") + lado.Coluna(qPrintable(modelo)));
    // The left join keeps a title in the list even when its person is not found; the name is then
    // null.
    r.CommandText = L("select %1 from %2 t_t left join PESSOAFINANCEIRO PE on PE.CODIGOPESSOAFIN = "
                      "t_t.CODIGOPESSOAFIN order by %3")
                        .arg(select.join(L(", ")), lado.TabelaCab(), ordem);
    r.Indexs = {{lado.Caption, L("CODIGOESCRIT;") + lado.CodigoCab()}, {lado.Pessoa, L("NOME")}};
    // The labels are keyed by the pattern, not by the finished column name, so one table serves
    // both sides. A pattern without an entry is shown as its own label.
    const QHash<QString, QString> rotulos = {{L("CODIGOESCRIT"), L("Escritório")},
                                             {L("CODIGO%NCAB"), L("Código")},
                                             {L("CODIGOPESSOAFIN"), lado.Pessoa},
                                             {L("NOME"), L("Nome do ") + lado.Pessoa},
                                             {L("DATALANCAMENTO%SCAB"), L("Data Emissão")},
                                             {L("DATAENTRADA%SCAB"), L("Data Entrada")},
                                             {L("NUMERONF"), L("Nr NF")},
                                             {L("SERIENF"), L("Série")},
                                             {L("ESPECIENF"), L("Espécie")},
                                             {L("TIPODOCCAB"), L("Tipo Documento")},
                                             {L("DESCRTIPODOCCAB"), L("Documento")},
                                             {L("CODIGOCONTA"), lado.Conta},
                                             {L("TIPOVENCTOCAB"), L("Tipo Vencimento")},
                                             {L("DIASVENCTOCAB"), L("Prazo entre parcelas (Em dias)")},
                                             {L("PARCELASCAB"), L("Parcelas")},
                                             {L("DATAVENCTO%SCAB"), L("Primeiro Vencimento")},
                                             {L("VALOR%SCAB"), L("Valor Total")},
                                             {L("SITUACAO%S"), L("Situação")}};
    // The columns read through a select of their own take their types from the header's table.
    const TnTableDef *tabela = TnSchema::Instance().Find(lado.TabelaCab());
    for (const QString &modelo : colunas) {
        const QString coluna = lado.Coluna(qPrintable(modelo));
        TnCampoRecurso &c = r.Campo(coluna).Label(rotulos.value(modelo, modelo));
        // For a numeric column the second argument is the scale, for others the size: a value of
        // 18 digits with 2 decimals passes 2 and then 18. When the table or the column is not in
        // the schema the field gets no type here.
        if (const TnColumnDef *def = tabela ? tabela->FindColumn(coluna) : nullptr)
            c.Tipagem(nTipoCampo(def->type), def->type == TnColType::Numeric ? def->scale : def->size, def->precision);
    }
    // NOME is not a column of the header table, so the loop finds no type for it and it is set by
    // hand.
    r.Campo(L("NOME")).Tipagem(TnFieldType::String, 100);
    r.Campo(L("TIPOVENCTOCAB")).Combo({L("Data Fixa=0"), L("Dia Variável=1"), L("A Vista=2")});
}

// Returns a definition that holds only the document half. A caller that needs the whole header
// passes it on to CabecalhoPlano, and can add columns of its own before or after.
TnTableDef CabecalhoDocumento(const TnLadoTitulos &lado)
{
    TnTableDef t(lado.TabelaCab());
    t.Integer(L("CODIGOESCRIT"), true)
        .Integer(lado.CodigoCab(), true)
        .Integer(L("CODIGOPESSOAFIN"), true)
        .Date(lado.Coluna("DATALANCAMENTO%SCAB"), true)
        .Date(lado.Coluna("DATAENTRADA%SCAB"))
        .Integer(L("NUMERONF"))
        .String(L("SERIENF"), 3)
        .String(L("ESPECIENF"), 4)
        .String(L("CHAVENFECAB"), 50)
        .SmallInt(L("TIPODOCCAB"))
        .String(L("DESCRTIPODOCCAB"), 100);
    return t;
}

// Extends the definition it is given and returns that same object, so the result must not outlive
// `t`.
TnTableDef &CabecalhoPlano(TnTableDef &t, const TnLadoTitulos &lado)
{
    return t.Integer(L("CODIGOCONTA"), true)
        .String(L("HISTORICOCAIXACAB"), 300)
        .SmallInt(lado.Coluna("ORIGEM%S"))
        .Integer(L("TIPOVENCTOCAB"), true)
        .SmallInt(L("DIASVENCTOCAB"))
        .SmallInt(L("PARCELASCAB"), true)
        .Date(lado.Coluna("DATAVENCTO%SCAB"), true)
        .Numeric(lado.Coluna("VALOR%SCAB"), 18, 2, true);
}

// The three key columns come first, then the rest in the order the caller gives by keyword.
// Keywords leave out the side's suffix: "VALOR" becomes VALORPAG for payables and VALORREC for
// receivables.
TnTableDef Parcela(const TnLadoTitulos &lado, const QStringList &ordem)
{
    TnTableDef t(lado.Tabela());
    t.Integer(L("CODIGOESCRIT"), true).Integer(lado.CodigoCab(), true).Integer(lado.Codigo(), true);
    for (const QString &c : ordem) {
        if (c == L("PESSOA"))
            t.Integer(L("CODIGOPESSOAFIN"), true);
        else if (c == L("DOCUMENTO"))
            t.String(lado.Coluna("DOCUMENTO%S"), 20);
        else if (c == L("PARCELA"))
            t.SmallInt(lado.Coluna("PARCELA%S"));
        else if (c == L("DATALANCAMENTO") || c == L("DATAVENCIMENTO"))
            t.Date(lado.Coluna(qPrintable(c + L("%S"))), true);
        else if (c == L("VALOR") || c == L("SALDO"))
            t.Numeric(lado.Coluna(qPrintable(c + L("%S"))), 18, 2, true);
        else if (c == L("SITUACAO"))
            t.SmallInt(lado.Coluna("SITUACAO%S"), true);
        else if (c == L("CONTA"))
            t.Integer(L("CODIGOCONTA"), true);
        else if (c == L("HISTORICO"))
            t.String(lado.Coluna("HISTORICO%S"), 100);
        else if (c == L("BAIXA")) {
            // The keyword BAIXA stands for a whole group, the five settlement amounts and the
            // origin. An unknown keyword raises an error, so a misspelt one cannot leave a column
            // out unnoticed.
            for (const char *m : {"NOMINAL%S", "JURO%S", "MULTA%S", "DESCONTO%S", "TARIFA%S"})
                t.Numeric(lado.Coluna(m), 18, 2);
            t.SmallInt(lado.Coluna("ORIGEM%S"));
        } else
            throw EnException(L("Coluna de parcela desconhecida: %1").arg(c));
    }
    return t;
}

} // namespace nFprTitulosLado

// ---------------------------------------------------------------- header

TnFprDMTitulosCab::TnFprDMTitulosCab() = default;
// Defined here, where TnModuloContabilDocumento is a complete type, because destroying
// FModuloContabil needs it.
TnFprDMTitulosCab::~TnFprDMTitulosCab() = default;

bool TnFprDMTitulosCab::PodeGerarParcelas() const
{
    return nFprCabecalhoTitulos::PodeGerarParcelas(*nClientDataSet());
}

void TnFprDMTitulosCab::RegrasHabilitacao()
{
    // The rules act on form controls and read the current row, so there is nothing to do without a
    // form or an open dataset.
    if (!Form() || !nClientDataSet()->Active())
        return;
    const TnLadoTitulos &lado = Lado();
    const bool inserindo = nClientDataSet()->State() == dsInsert;
    EdEnabledField(L("CODIGOCONTA"), ContaEditavel());
    EdEnabledField(L("CODIGOPESSOAFIN"), inserindo);
    EdEnabledField(lado.Coluna("DATALANCAMENTO%SCAB"), inserindo);
    // The fields that shape the instalments are open only while PodeGerarParcelas allows them to
    // be generated; the same answer is passed on to RegrasLado.
    const bool plano = PodeGerarParcelas();
    for (const QString &c : {lado.Coluna("DATAVENCTO%SCAB"), L("TIPOVENCTOCAB"), L("DIASVENCTOCAB"), L("PARCELASCAB"),
                             lado.Coluna("VALOR%SCAB")})
        EdEnabledField(c, plano);
    EdEnabledField(L("DESCRTIPODOCCAB"), Campo(L("TIPODOCCAB"))->AsInteger() == 99);
    const bool diaVariavel = !Campo(L("TIPOVENCTOCAB"))->IsNull() &&
                             Campo(L("TIPOVENCTOCAB"))->AsInteger() == nFprParcelamento::VenctoDiaVariavel;
    // Narrows what the loop above set for the same field, so it must come after it: the interval
    // is open only if the plan can change and the due type is variable.
    EdEnabledField(L("DIASVENCTOCAB"), plano && diaVariavel);
    EdRequiredField(L("DIASVENCTOCAB"), diaVariavel);
    // Called last, so that what the side sets stands over the common rules.
    RegrasLado(inserindo, plano);
}

void TnFprDMTitulosCab::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    // Runs before the checks below, so they see any value it changes.
    AntesConferir();
    const TnLadoTitulos &lado = Lado();
    if (Campo(L("PARCELASCAB"))->AsInteger() < 1)
        throw EnField(L("PARCELASCAB"), TFprMensagens::NumeroDeParcelasMaiorQueZero());
    // Repeats the rule of RegrasHabilitacao on the data itself, because that method does nothing
    // without a form and a record can also arrive by import.
    if (!Campo(L("TIPOVENCTOCAB"))->IsNull() &&
        Campo(L("TIPOVENCTOCAB"))->AsInteger() == nFprParcelamento::VenctoDiaVariavel &&
        Campo(L("DIASVENCTOCAB"))->AsInteger() < 1)
        throw EnField(L("DIASVENCTOCAB"), TFprMensagens::PrazoEntreParcelasMaiorQueZero());
    const QString valor = lado.Coluna("VALOR%SCAB");
    // Zero is refused as well as a negative total.
    if (Campo(valor)->AsDecimal() <= Decimal())
        throw EnField(valor, TFprMensagens::ZeroNegativoTitulo());
    // The type tells the two refusals apart: 0 means that no account was found and 1 that it is
    // synthetic. Any other type is accepted.
    const int tipoConta = nFprCabecalhoTitulos::TipoConta(Conexao(), Campo(L("CODIGOCONTA"))->Value());
    if (tipoConta == 0)
        throw EnField(L("CODIGOCONTA"), TFprMensagens::ContaNaoLocalizada());
    if (tipoConta == 1)
        throw EnField(L("CODIGOCONTA"), TFprMensagens::TipoContaSintetica());
}

void TnFprDMTitulosCab::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    Campo(Lado().Coluna("ORIGEM%S"))->SetAsInteger(1);
    const int escrit = nFprEscritorioAtivo();
    // The active office is only a default: an office already in the row is kept, and 0 means that
    // none is active.
    if (escrit > 0 && Campo(L("CODIGOESCRIT"))->IsNull())
        Campo(L("CODIGOESCRIT"))->SetAsInteger(escrit);
}

void TnFprDMTitulosCab::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    // The deleted row can no longer be asked for its office, so 0 is sent, which the subjects read
    // as any office.
    nFprNotificarTitulosListaCds(0, Lado().Finalidade);
}

void TnFprDMTitulosCab::DepoisGravar()
{
    // A missing office is sent as 0. The notice goes out before the warning, so the lists do not
    // wait for the person to close the dialog.
    nFprNotificarTitulosListaCds(Campo(L("CODIGOESCRIT"))->IsNull() ? 0 : Campo(L("CODIGOESCRIT"))->AsInteger(),
                                 Lado().Finalidade);
    // The text is taken and cleared in one step, so a warning is shown at most once and cannot
    // reappear after a later save, even when this one is not interactive.
    const QString aviso = std::exchange(FAvisoContabil, QString());
    // By now the title is saved, and the message only tells that its accounting entries are
    // missing. Imports and runs without a user pass over it silently.
    if (!aviso.isEmpty() && Interativo() && !Importacao())
        Ndialogs::nMessageDlg(L("A %1 foi gravada sem lançamentos contábeis:\n").arg(Lado().Documento) + aviso,
                              mtWarning);
}

// The key is read from the delta, not from the dataset's current row, because the delta is the
// record being written. A null part comes out as 0.
void TnFprDMTitulosCab::ChaveDelta(const TnDelta &delta, int &escrit, int &cab) const
{
    escrit = Inteiro(PegarValorDelta(delta, L("CODIGOESCRIT")), L("CODIGOESCRIT"));
    cab = Inteiro(PegarValorDelta(delta, Lado().CodigoCab()), Lado().CodigoCab());
}

// The query runs on this module's own connection, so it also counts instalments written in a
// transaction still open there.
bool TnFprDMTitulosCab::SemParcelas(int escrit, int cab)
{
    return !nDMSQLDataSet::PegarTemRegistro(Lado().Tabela(), L("CODIGOESCRIT = ? and %1 = ?").arg(Lado().CodigoCab()),
                                            {escrit, cab}, &Conexao());
}

void TnFprDMTitulosCab::GerarParcelas(const TnDelta &delta)
{
    // The common function works out the rows from the delta and FPlano; the side's GravarParcelas
    // is the function that stores them in the right table.
    nFprCabecalhoTitulos::GravarParcelas(Conexao(), delta, Lado().Colunas(), FPlano, Lado().GravarParcelas);
}

void TnFprDMTitulosCab::GerarContabilizacao(const TnDelta &delta)
{
    // Without the accounting module a title is saved with no entries and no warning.
    if (!TnModuloContabilDocumento::Disponivel())
        return;
    // What Gerar returns is kept instead of shown, since the record is still being written;
    // DepoisGravar shows it later. The values come from the delta through the lambda, which holds
    // it by reference and must not be kept beyond this call.
    FAvisoContabil = ModuloContabil().Gerar(nFprCabecalhoTitulos::ValoresContabeis(
        [&delta](const QString &coluna) { return PegarValorDelta(delta, coluna); }, Lado().Colunas()));
}

void TnFprDMTitulosCab::AtualizarContaParcelas(const TnDelta &delta, int escrit, int cab)
{
    // Without a change of account the instalments are left alone, which spares an update on each
    // save of the header.
    if (!delta.FieldByName(L("CODIGOCONTA")).Changed())
        return;
    // One statement changes the account of all instalments of the title. Table and column names
    // come from the side's record, while the values are bound as parameters.
    Conexao().ExecuteDirect(
        L("update %1 set CODIGOCONTA = ? where CODIGOESCRIT = ? and %2 = ?").arg(Lado().Tabela(), Lado().CodigoCab()),
        {PegarValorDelta(delta, L("CODIGOCONTA")), escrit, cab});
}

TnModuloContabilDocumento &TnFprDMTitulosCab::ModuloContabil()
{
    // Created at first use with the side's settings and then reused by GerarContabilizacao and
    // AbrirIntegracaoContabil. This object owns it, so the reference lasts as long as the object
    // does.
    if (!FModuloContabil) {
        const TnLadoTitulos &l = Lado();
        FModuloContabil = std::make_unique<TnModuloContabilDocumento>(l.OrigemContabil, l.ModuloContabil,
                                                                      l.ChaveContabil, l.ParametroContabil, l.Pessoa);
    }
    return *FModuloContabil;
}

void TnFprDMTitulosCab::AbrirIntegracaoContabil()
{
    // Works on the dataset's current row, unlike GerarContabilizacao, which takes its values from
    // a delta.
    nFprCabecalhoTitulos::AbrirIntegracaoContabil(*nClientDataSet(), Lado().Colunas(), ModuloContabil());
}

// ---------------------------------------------------------------- instalments

void TnFprDMTitulosParcela::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (!Form() || !nClientDataSet()->Active())
        return;
    const TnLadoTitulos &lado = Lado();
    // These columns are locked in every state. Balance and a missing situation are filled in
    // nClientDataSetBeforePost, so typing over them would compete with that step.
    for (const char *c : {"SALDO%S", "PARCELA%S", "DATALANCAMENTO%S", "SITUACAO%S"})
        EdEnabledField(lado.Coluna(c), false);
    const TnField *situacao = Campo(lado.Coluna("SITUACAO%S"));
    // A null situation counts as open because a new row gets 1 only when it is posted. Once a
    // title is partly settled, settled or cancelled, its due date and value are locked.
    const bool aberta = (situacao->IsNull() || situacao->AsInteger() == 1) && Editavel();
    EdEnabledField(lado.Coluna("DATAVENCIMENTO%S"), aberta);
    EdEnabledField(lado.Coluna("VALOR%S"), aberta);
}

void TnFprDMTitulosParcela::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const TnLadoTitulos &lado = Lado();
    // The check is common to both sides and learns from these arguments which columns hold the
    // amount, the issue date and the due date.
    nFprCabecalhoTitulos::ConferirParcela(*nClientDataSet(), Conexao(), lado.Coluna("VALOR%S"),
                                          lado.Coluna("DATALANCAMENTO%S"), lado.Coluna("DATAVENCIMENTO%S"));
}

// Asks the database through the side's function, by the full key of office, header and instalment,
// and does not rely on the situation shown in the row.
bool TnFprDMTitulosParcela::TemBaixa() const
{
    const TnLadoTitulos &lado = Lado();
    return lado.TemBaixa(Conexao(), Campo(L("CODIGOESCRIT"))->AsInteger(), Campo(lado.CodigoCab())->AsInteger(),
                         Campo(lado.Codigo())->AsInteger());
}

void TnFprDMTitulosParcela::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    const TnLadoTitulos &lado = Lado();
    const TnField *valor = Campo(lado.Coluna("VALOR%S"));
    // Balance and nominal value can equal the value only while nothing has been settled, so this
    // is called just for a new row or after TemBaixa has answered no.
    const auto saldo = [&] {
        Campo(lado.Coluna("SALDO%S"))->SetAsDecimal(valor->AsDecimal());
        Campo(lado.Coluna("NOMINAL%S"))->SetAsDecimal(valor->AsDecimal());
    };
    if (nClientDataSet()->State() == dsInsert) {
        saldo();
        // A situation that was already set is kept; only a missing one becomes 1, open.
        if (Campo(lado.Coluna("SITUACAO%S"))->IsNull())
            Campo(lado.Coluna("SITUACAO%S"))->SetAsInteger(1);
        return;
    }
    // Saving other fields must not touch the balance: an instalment of 100.00 with 40.00 still
    // open keeps its 40.00 when only its note is changed.
    if (nValor::Iguais(valor->OldValue(), valor->Value()))
        return;
    // Must come before the balance is reset, otherwise the settled part would be lost: with 60.00
    // already paid, a new value of 120.00 would reopen all 120.00.
    if (TemBaixa())
        throw EnField(valor->FieldName(), TFprMensagens::NaoPodeTrocarValor());
    saldo();
}

bool TnFprDMTitulosParcela::PodeExcluir()
{
    // The office is remembered now because the row is gone when nClientDataSetAfterDelete needs it
    // for the notice.
    FCodigoEscrit = Campo(L("CODIGOESCRIT"))->IsNull() ? 0 : Campo(L("CODIGOESCRIT"))->AsInteger();
    const TnField *situacao = Campo(Lado().Coluna("SITUACAO%S"));
    // Both conditions are needed: the situation is what the row holds, while TemBaixa looks for
    // settlements in the database.
    return (situacao->IsNull() || situacao->AsInteger() == 1) && !TemBaixa();
}

void TnFprDMTitulosParcela::AtualizarCabecalho(const TnDelta &delta)
{
    const TnLadoTitulos &lado = Lado();
    // The header is found by the key in the delta, so this also works for a deleted instalment
    // that is no longer in the dataset.
    lado.AtualizarCabecalho(Conexao(), Inteiro(PegarValorDelta(delta, L("CODIGOESCRIT")), L("CODIGOESCRIT")),
                            Inteiro(PegarValorDelta(delta, lado.CodigoCab()), lado.CodigoCab()));
}

void TnFprDMTitulosParcela::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    // Read again at each post, so the notice carries the office of the row just saved and not one
    // left from an earlier delete.
    FCodigoEscrit = Campo(L("CODIGOESCRIT"))->IsNull() ? 0 : Campo(L("CODIGOESCRIT"))->AsInteger();
    nFprNotificarTitulosListaCds(FCodigoEscrit, Lado().Finalidade);
}

void TnFprDMTitulosParcela::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    // Uses the office that PodeExcluir stored, so that method has to run before the row is
    // deleted.
    nFprNotificarTitulosListaCds(FCodigoEscrit, Lado().Finalidade);
}
