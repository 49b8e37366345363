// Receipts of receivables: the entity with its defaults and rules, what a written receipt changes inside the same
// write (receivable state, the client's credit, the financial transaction), the variant for processes and the browse.
#include "billing/model/KalvoDMContaRecebida.h"

#include "billing/model/KalvoDMServicoVariavel.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/IntegracaoRecebimentoCR.h"
#include "framework/contracts/ReciboDuplicata.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/Relatorios.h"
#include "framework/modules/Selecao.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace KalvoMensagens;

namespace
{
// Class name by which Integracao() creates the financial module's side of a receipt. The rest of
// the code sees it only through IKalvoIntegracaoRecebimentoCR.
const QString kIntegracao = QStringLiteral("TKalvoIntegracaoFprRecebCR");
// Amounts that ValidarDado refuses when negative. VALORDEVOLVER is not among them: CalcularCredito
// derives it as zero or a positive amount, or a bank return supplies it.
const char *const kDinheiro[] = {"VALORRCTOCR", "MULTARCTOCR", "JURORCTOCR", "DESCONTORCTOCR", "VALORTARIFA"};
// Plan columns in the order they are checked, with the amount each one books (nullptr: the value itself).
const char *const kPlanos[][2] = {{"CODIGOCAIXAPLANOCR", nullptr},
                                  {"CODIGOCAIXAPLANOCRMULTA", "MULTARCTOCR"},
                                  {"CODIGOCAIXAPLANOCRJURO", "JURORCTOCR"},
                                  {"CODIGOCAIXAPLANOCRDCTO", "DESCONTORCTOCR"},
                                  {"CODIGOCAIXAPLANOTARIFA", "VALORTARIFA"}};

// Shared by the whole process. While it is empty, HoskelPresente looks in the application's own
// directory.
QString gPastaPrograma;

// The exit handlers test this first because they write to fields, which is only possible while the
// record is being edited or inserted.
bool Editando(const TnClientDataSet *ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}
// Blank text counts as empty just like null, so a document number made of spaces is refused in the
// same way as a missing one.
bool Vazio(const QVariant &v)
{
    return nValor::IsNull(v) || nValor::AsString(v).trimmed().isEmpty();
}
// A null amount counts as zero, which is what the sums need when a receivable has no receipts. The
// name only goes along to the conversion.
Decimal Dinheiro(const QVariant &v, const QString &nome)
{
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, nome);
}
// Zero is the mark for "no code" throughout this unit, so callers compare with 0 and do not test
// for null again.
int Codigo(const QVariant &v, const QString &nome)
{
    return Vazio(v) ? 0 : nValor::AsInteger(v, nome);
}
Decimal ValorCampo(const TnField *f)
{
    return f->IsNull() ? Decimal() : f->AsDecimal();
}
QVariant Delta(const TnDelta &d, const char *campo)
{
    return PegarValorDelta(d, L(campo));
}
// The value a column had before the change (for an insert, the value being written).
QVariant Anterior(const TnDelta &d, const char *campo)
{
    const TnDeltaField &f = d.FieldByName(L(campo));
    // An insert has no earlier row, so the new value stands in. The write handlers can then build
    // the receivable's key in the same way for insert, change and delete.
    return d.UpdateKind() == ukInsert ? f.Value() : f.OldValue();
}
} // namespace

// ---------------------------------------------------------------- receivable state and credit key

namespace KalvoContaRecebida
{
int StatusConta(const Decimal &totalBaixado, const Decimal &valorConta)
{
    // The codes are 1 open, 2 partly settled and 3 settled. For a receivable of 100.00, a total of
    // 0 gives 1, 40.00 gives 2, and 100.00 or 120.00 gives 3. The zero test comes first, so a
    // receivable without receipts stays open even if its own value is zero.
    if (totalBaixado.Sign() <= 0)
        return 1;
    return totalBaixado < valorConta ? 2 : 3;
}

QString ChaveCredito(int codigoEscrit, const QString &numeroDctoCR, int seqCR)
{
    // Fixed layout: "CR", the office in 4 digits, the document padded or cut to 15 characters and
    // the sequence in 4 digits. Office 7, document A-12, sequence 2 gives CR0007A-12, eleven
    // blanks and 0002. The text is stored with the credit and is how a later change finds it
    // again, so altering the layout would orphan the credits already stored.
    return L("CR") + QString::number(codigoEscrit).rightJustified(4, u'0') +
           numeroDctoCR.leftJustified(15, u' ', true) + QString::number(seqCR).rightJustified(4, u'0');
}

Decimal SomaBaixada(int codigoEscrit, const QString &numeroDctoCR, TnDMConexao *con)
{
    // Only the received value and the discount settle a receivable; fine, interest and bank fee do
    // not count. Without receipts both sums come back null and the result is zero. Inside a write,
    // the caller must pass the write's own connection so that the rows just changed are counted.
    const QVariantList s =
        nDMSQLDataSet::PegarValorCampo(L("CONTARECEBIDA"),
                                       nSQLValor(L("sum(VALORRCTOCR)")) + L(", ") + nSQLValor(L("sum(DESCONTORCTOCR)")),
                                       L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {codigoEscrit, numeroDctoCR}, con)
            .toList();
    return Nutil::RoundValor(Dinheiro(s.value(0), L("VALORRCTOCR")) + Dinheiro(s.value(1), L("DESCONTORCTOCR")), 2);
}

Decimal ValorEmAberto(int codigoEscrit, const QString &numeroDctoCR, const Decimal &valorConta, TnDMConexao *con)
{
    // Never below zero: a receivable of 100.00 with 120.00 settled has 0 open, and the 20.00 in
    // excess is handled as credit by the entity.
    const Decimal aberto = Nutil::RoundValor(valorConta - SomaBaixada(codigoEscrit, numeroDctoCR, con), 2);
    return aberto.Sign() < 0 ? Decimal() : aberto;
}

void AtualizarStatusConta(int codigoEscrit, const QString &numeroDctoCR, TnDMConexao *con)
{
    // For callers that do not know the receivable's value yet, such as the write that moves a
    // receipt to another document. The overload below spares this query.
    const QVariant valor = nDMSQLDataSet::PegarValorCampo(
        L("CONTARECEBER"), L("VALORCR"), L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {codigoEscrit, numeroDctoCR}, con);
    AtualizarStatusConta(codigoEscrit, numeroDctoCR, Dinheiro(valor, L("VALORCR")), con);
}

void AtualizarStatusConta(int codigoEscrit, const QString &numeroDctoCR, const Decimal &valorConta, TnDMConexao *con)
{
    // The state is worked out again from all stored receipts and not adjusted by the difference,
    // so the same call serves insert, change and delete. It has to run after the receipt's row was
    // written, on the same connection.
    const int status = StatusConta(SomaBaixada(codigoEscrit, numeroDctoCR, con), valorConta);
    Nutildb::ExecutarSQLDireto(L("update CONTARECEBER set STATUSCR = ? where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                               {status, codigoEscrit, numeroDctoCR}, con);
}
} // namespace KalvoContaRecebida

using namespace KalvoContaRecebida;

// ---------------------------------------------------------------- entity

TnRecursoDM TKalvoDMContaRecebida::Recurso()
{
    // The handlers given to AoSair are bound by name to the methods further down, so renaming one
    // of them means changing its string here too. Fields set read only here are filled by the
    // module itself, and some are opened again later by the field rules.
    TnRecursoDM r;
    r.Tabela = L("CONTARECEBIDA");
    r.Caption = L("Recebimentos");
    r.CadCons = L("KalvoDCContaRecebida");
    r.Relatorios = {L("KalvoRRContaRecebida"), L("KalvoRRReciboDuplicataContinuo"), L("KalvoRRReciboDuplicataGrafico"),
                    L("KalvoRRReciboDuplicataLogotipo")};
    r.DefAdic.Ordem = L("CodigoEscrit, NumeroDctoCR, SeqCR");
    r.DefAdic.VerificaSelecao = L("DataRctoCR_MAIORIGUAL;DataRctoCR_MENORIGUAL");
    r.Menu({7}, L("02 Movimentos\\03 Financeiro"), L("Recebimentos"), 21);
    // Menus.last() is the entry that the Menu call just above added, so these two settings must
    // stay directly behind it.
    r.DefAdic.Menus.last().atalho = L("Shift+Ctrl+R");
    r.DefAdic.Menus.last().imagem = 187;

    const QString dinheiro = L("#,##0.00");
    auto dica = [](TnCampoRecurso &c, const char *hint) -> TnCampoRecurso & {
        c.Definicao.Hint = L(hint);
        return c;
    };
    // Closes the field in the definition only. CalcularCredito and AplicarRegrasCampos can still
    // enable it on the form, as they do with the credit's service and date.
    auto somenteLeitura = [](TnCampoRecurso &c) -> TnCampoRecurso & {
        c.Definicao.Enabled = false;
        return c;
    };
    r.Campo(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"))
        .Lookup(L("TnMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"))
        .Faixa(1, 9999);
    {
        TnCampoRecurso &c =
            dica(r.Campo(L("NUMERODCTOCR"))
                     .Label(L("Documento"))
                     .Requerido()
                     .Dicionario(L("NUMERODCTOCR"))
                     .Lookup(L("KalvoDCContaReceber"), L("CODIGOESCRIT;NUMERODCTOCR"), L("RAZAOSOCIALCLIENTE"))
                     .AoSair(L("nClientDataSetNUMERODCTOCRDefIntExit")),
                 "Número do documento da conta recebida");
        // A document is identified together with its office, so the link to the receivable's form
        // has to carry both columns.
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;NUMERODCTOCR");
        c.Definicao.LinkLookupCadastro = L("KalvoDMContaReceber");
    }
    // Numbered within the receivable by the module, inside the write.
    somenteLeitura(dica(r.Campo(L("SEQCR")).Label(L("Sequência")).Requerido().Dicionario(L("SEQSMALLINT")),
                        "Sequência de recebimento da conta"))
        .AutoIncrementar();
    dica(r.Campo(L("DATARCTOCR"))
             .Label(L("Data Recebimento"))
             .Requerido()
             .Controle(ntcActData)
             .AoSair(L("nClientDataSetDATARCTOCRDefIntExit")),
         "Data do recebimento");
    dica(r.Campo(L("VALORRCTOCR"))
             .Label(L("Valor"))
             .Requerido()
             .Padrao(L("0"))
             .Formato(dinheiro)
             .AoSair(L("nClientDataSetVALORRCTOCRDefIntExit")),
         "Valor recebido");
    dica(r.Campo(L("MULTARCTOCR")).Label(L("Multa")).Requerido().Padrao(L("0")).Formato(dinheiro),
         "Valor da multa recebida");
    dica(r.Campo(L("JURORCTOCR")).Label(L("Juro")).Requerido().Padrao(L("0")).Formato(dinheiro),
         "Valor do juro recebido");
    dica(r.Campo(L("DESCONTORCTOCR")).Label(L("Desconto")).Requerido().Padrao(L("0")).Formato(dinheiro),
         "Valor do desconto recebido");
    dica(r.Campo(L("VALORTARIFA")).Label(L("Valor Tarifa")).Requerido().Padrao(L("0")).Formato(dinheiro),
         "Valor da tarifa");
    dica(r.Campo(L("OBSERVRCTO")).Label(L("Observação")), "Inserir informações sobre a conta recebida");
    r.Campo(L("CODIGOCAIXACONTA"))
        .Label(L("Conta Bancária"))
        .Dicionario(L("CODIGOCAIXACONTA"))
        .Lookup(L("KalvoDCCaixaConta"), L("CODIGOCAIXACONTA"), L("DESCRCAIXACONTA"));
    // The same five columns as in kPlanos, here with label and hint. A plan column added to one
    // table also needs its row in the other, or it would be shown but neither checked nor enabled
    // by the rules.
    const char *planos[][3] = {{"CODIGOCAIXAPLANOCR", "Plano Despesa / Receita Valor",
                                "Código do plano de despesa/receita correspondente ao valor da conta"},
                               {"CODIGOCAIXAPLANOCRMULTA", "Plano Despesa / Receita Multa",
                                "Código do plano de despesa/receita correspondente ao valor da multa"},
                               {"CODIGOCAIXAPLANOCRJURO", "Plano Despesa / Receita Juro",
                                "Código do plano de despesa/receita correspondente ao valor do juro"},
                               {"CODIGOCAIXAPLANOCRDCTO", "Plano Despesa / Receita Desconto",
                                "Código do plano de despesa/receita correspondente ao valor do desconto"},
                               {"CODIGOCAIXAPLANOTARIFA", "Plano Despesa / Receita Tarifa",
                                "Código do plano de despesa/receita correspondente ao valor da tarifa"}};
    for (const auto &p : planos)
        dica(r.Campo(L(p[0]))
                 .Label(L(p[1]))
                 .Dicionario(L("CODIGOCAIXAPLANO"))
                 .Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA")),
             p[2]);
    // Not typed by the user: CalcularCredito writes it from what was paid above the open value.
    somenteLeitura(
        dica(r.Campo(L("VALORDEVOLVER")).Label(L("Valor Crédito")).Requerido().Padrao(L("0")).Formato(dinheiro),
             "Valor de devolução do cliente"));
    somenteLeitura(dica(r.Campo(L("CODIGOSERVICOESCRITDEV"))
                            .Label(L("Serviço Devolução"))
                            .Dicionario(L("CODIGOSERVICOESCRIT"))
                            .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT")),
                        "Código do serviço referente à devolução de valores"));
    somenteLeitura(dica(r.Campo(L("DATADEVVALOR")).Label(L("Data Devolução Crédito")).Controle(ntcActData),
                        "Data da devolução de valores"));
    somenteLeitura(
        dica(r.Campo(L("CHAVERELACCAIXA")).Label(L("Chave Relacional Caixa")), "Chave do relacionamento com o caixa"));
    r.Campo(L("CODIGOUSUARIO")).Oculto().Requerido().Dicionario(L("CODIGOUSUARIO")).Definicao.Importar = false;
    r.Campo(L("DATAHORALCTO")).Label(L("Lançamento")).Oculto().Requerido().Definicao.Importar = false;
    // These codes appear as plain numbers in the code below: ConfigurarAutoValor sets 4, and the
    // credit written with a receipt gets 3 in an import and 1 otherwise.
    r.Campo(L("ORIGEMDADO"))
        .Label(L("Origem"))
        .Requerido()
        .Dicionario(L("ORIGEMDADO"))
        .Combo({L("Automático=1"), L("Digitado=2"), L("Importado=3"), L("Integrado=4")});
    return r;
}

TKalvoDMContaRecebida::TKalvoDMContaRecebida() = default;
TKalvoDMContaRecebida::~TKalvoDMContaRecebida() = default;

void TKalvoDMContaRecebida::SetPastaPrograma(const QString &pasta)
{
    gPastaPrograma = pasta;
}

bool TKalvoDMContaRecebida::HoskelPresente()
{
    const QString pasta = gPastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : gPastaPrograma;
    // Only the presence of the library beside the program is tested, and it is tested anew at each
    // call; nothing is loaded here.
    return QFileInfo::exists(QDir(pasta).filePath(L("libHoskel.so")));
}

void TKalvoDMContaRecebida::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    TnClientDataSet *ds = nClientDataSet();
    // The handler already in place is kept and run first, so hooking in here does not cut off what
    // the base module installed.
    auto antes = ds->BeforeApplyUpdates;
    ds->BeforeApplyUpdates = [this, antes](TnClientDataSet *d) {
        if (antes)
            antes(d);
        // The integration object, the prepared flag and the collected errors belong to a single
        // apply. Without this reset Inserir would report refusals of an earlier receipt as those
        // of the current one.
        FIntegracaoFprRecebCR.reset();
        FPreparouTransacao = false;
        FErrosInserirRecebimento.clear();
        FErroDeChave = false;
    };
    // Once the receipts are stored, the windows that show what they changed are read again (a window with
    // changes of its own keeps them).
    auto depois = ds->AfterApplyUpdates;
    ds->AfterApplyUpdates = [this, depois](TnClientDataSet *d) {
        if (depois)
            depois(d);
        // In test mode no windows are refreshed.
        if (ModoTeste())
            return;
        // Once per transaction: a bank return writes its receipts one by one in one transaction.
        if (FAtualizacaoPedida && *FAtualizacaoPedida)
            return;
        // The flag is shared between the module and both callbacks, which hold it and not the
        // module itself. They can therefore still run when the module was destroyed before the
        // transaction ended.
        auto pedida = std::make_shared<bool>(true);
        FAtualizacaoPedida = pedida;
        // The first callback refreshes the windows, the second only withdraws the request. Both
        // set the flag back to false, otherwise the next transaction would find a request pending
        // and refresh nothing.
        Conexao().AoTerminarTransacao(
            [pedida] {
                *pedida = false;
                for (const char *classe : {"TKalvoDMServicoVariavel", "TKalvoDMContaReceber", "TKalvoDMCaixaConta",
                                           "TKalvoDCContaReceber", "TKalvoDCContaRecebida"}) {
                    // The receipts are already stored at this point, so a window that fails to
                    // refresh must neither stop the others nor turn the finished write into an
                    // error.
                    try {
                        AtualizarDM(L(classe));
                    } catch (const EnException &) {
                    }
                }
            },
            [pedida] { *pedida = false; });
    };
}

void TKalvoDMContaRecebida::DataModuleDestroy()
{
    TnDMClientDataSet::DataModuleDestroy();
    FIntegracaoFprRecebCR.reset();
}

IKalvoIntegracaoRecebimentoCR &TKalvoDMContaRecebida::Integracao()
{
    // Created on first use and kept until the next apply begins. That way the Importar call before
    // the record's update and the SalvarTransacao call after it reach the same object, which holds
    // the prepared transaction between them.
    if (!FIntegracaoFprRecebCR)
        FIntegracaoFprRecebCR = CriarDMNovoAs<IKalvoIntegracaoRecebimentoCR>(kIntegracao);
    return *FIntegracaoFprRecebCR;
}

// ---- reading the context

TKalvoDMContaRecebida::TnContaReceber TKalvoDMContaRecebida::LerConta(const QVariant &escrit,
                                                                      const QVariant &documento) const
{
    // Reads the receivable anew on each call. With an empty office or document, or when no row is
    // found, existe stays false and the remaining members keep their defaults; callers that treat
    // a missing receivable differently must test existe.
    TnContaReceber c;
    if (Vazio(escrit) || Vazio(documento))
        return c;
    // The values below are taken by position, so a column added to this list must go at the end or
    // the indexes must be changed with it.
    const QVariantList l =
        nDMSQLDataSet::PegarValorCampo(L("CONTARECEBER"),
                                       L("DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, SERIENS, NUMERONS, "
                                         "CODIGOCLIENTE, CODIGOCAIXACONTA"),
                                       L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                       {Codigo(escrit, L("CODIGOESCRIT")), nValor::AsString(documento)}, &Conexao())
            .toList();
    if (l.isEmpty())
        return c;
    c.existe = true;
    c.emissao = nValor::IsNull(l.value(0)) ? QDate() : nValor::AsDate(l.value(0), L("DATAEMISSAOCR"));
    c.vencimento = nValor::IsNull(l.value(1)) ? QDate() : nValor::AsDate(l.value(1), L("DATAVCTOCR"));
    c.valor = Dinheiro(l.value(2), L("VALORCR"));
    c.status = Codigo(l.value(3), L("STATUSCR"));
    // The receivable counts as coming from an invoice only with both a series that is not blank
    // and a number other than zero. For such a receivable AplicarRegrasCampos does not ask for a
    // plan for the value itself.
    c.daNota = !Vazio(l.value(4)) && Codigo(l.value(5), L("NUMERONS")) != 0;
    c.cliente = Codigo(l.value(6), L("CODIGOCLIENTE"));
    // Kept as a variant, so that an account not filled in can be told apart and the client's
    // contract be asked instead.
    c.caixaConta = l.value(7);
    return c;
}

void TKalvoDMContaRecebida::LerIntegracao(const QVariant &escrit)
{
    // Everything is cleared before reading, so an office without a configuration row ends with the
    // integration off and does not keep the plans of the office read before.
    FUsaIntegracao = false;
    FCodigoCaixaPlanoRctoJuro.clear();
    FCodigoCaixaPlanoRctoMulta.clear();
    FCodigoCaixaPlanoRctoDcto.clear();
    FCodigoCaixaPlanoRctoTarifa.clear();
    if (Vazio(escrit))
        return;
    const QVariantList l =
        nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"),
                                       L("INTEGRARRCTOCAIXA, CODIGOCAIXAPLANORCTOJURO, CODIGOCAIXAPLANORCTOMULTA, "
                                         "CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA"),
                                       L("CODIGOESCRIT = ?"), {Codigo(escrit, L("CODIGOESCRIT"))}, &Conexao())
            .toList();
    if (l.isEmpty())
        return;
    FUsaIntegracao = nValor::AsString(l.value(0)).trimmed() == L("1");
    FCodigoCaixaPlanoRctoJuro = nValor::AsString(l.value(1)).trimmed();
    FCodigoCaixaPlanoRctoMulta = nValor::AsString(l.value(2)).trimmed();
    FCodigoCaixaPlanoRctoDcto = nValor::AsString(l.value(3)).trimmed();
    FCodigoCaixaPlanoRctoTarifa = nValor::AsString(l.value(4)).trimmed();
}

void TKalvoDMContaRecebida::SomaValorRecebido()
{
    // The total includes the stored amounts of the current record itself. CalcularCredito takes
    // them out while the record is being edited; other users of FSomaValor get the full total.
    // Without office or document the total is zero.
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    const TnField *doc = Campo(L("NUMERODCTOCR"));
    FSomaValor =
        escrit->IsNull() || doc->IsNull() ? Decimal() : SomaBaixada(escrit->AsInteger(), doc->AsString(), &Conexao());
}

// ---- form

void TKalvoDMContaRecebida::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    const QVariant controle =
        nDMSQLDataSet::PegarValorCampo(L("OPCAOSISTEMA"), L("TIPOCONTROLECAIXA"), QString(), {}, &Conexao());
    // The cash key is shown only with control type 2; an option not filled in hides it.
    EdVisibleField(L("CHAVERELACCAIXA"), !nValor::IsNull(controle) && Codigo(controle, L("TIPOCONTROLECAIXA")) == 2);
    for (const char *f : {"CODIGOUSUARIO", "DATAHORALCTO", "ORIGEMDADO"})
        EdReadOnlyField(L(f), true);
    FIncluirLctoCaixa = true;
    // Receipts typed on the screen are not booked in the financial module.
    form.AdicionarCabecalho({.Nome = L("LabelDataAdm"),
                             .Texto =
                                 [] {
                                     return L("     Atenção: os recebimentos efetuados a partir desta tela não "
                                              "serão integrados com o caixa. Para integrar, receba em "
                                              "Movimentos > Financeiro > Área de Trabalho > Recebimentos "
                                              "(Shift+Ctrl+W).");
                                 },
                             .Cor = L("red")});
    // With this flag off, the write skips the financial transaction and ConfigurarAutoValor marks
    // the receipt with origin 4. A form opened by a process that is not interactive keeps the flag
    // as the process set it.
    if (Interativo())
        FIntegrarTransacao = false;
    // What the receipt settles: the receivable of the current record.
    const QString dica = L("Informações sobre a conta que está sendo baixada");
    // Builds one box of the panel. Each box holds a pointer to a member of FInformacoes and reads
    // its text when asked, so InserirValores only has to refill that structure and needs no access
    // to the boxes.
    const auto caixa = [this, &dica](const char *nome, const char *label, int largura, bool direita,
                                     QString TnInformacoesConta::*campo) {
        return TnCaixaInfoDef{.Nome = L(nome),
                              .Label = L(label),
                              .Largura = largura,
                              .Direita = direita,
                              .Hint = dica,
                              .Texto = [this, campo] { return FInformacoes.*campo; }};
    };
    form.AdicionarPainelInfo(
        {.Nome = L("PanelInformacoes"),
         .Titulo =
             [this] {
                 return FInformacoes.Caption.isEmpty() ? L("Informações sobre a conta baixada") : FInformacoes.Caption;
             },
         .Altura = 80,
         .Caixas = {caixa("FValorTotal", "Valor Total da Conta", 100, true, &TnInformacoesConta::ValorTotal),
                    caixa("FValorPago", "Valor Recebido", 70, true, &TnInformacoesConta::ValorPago),
                    caixa("FDataEmissao", "Data Emissão", 80, false, &TnInformacoesConta::DataEmissao),
                    caixa("FDataVcto", "Data Vencimento", 100, false, &TnInformacoesConta::DataVcto),
                    caixa("FStatus", "Situação", 50, false, &TnInformacoesConta::Situacao)}});
    form.AdicionarBotao({.Nome = L("ImprimirRecibo"),
                         .Caption = L("Imprimir Recibo"),
                         .Hint = L("Imprimir o recibo do recebimento"),
                         .Atalho = L("Ctrl+P"),
                         .OnClick = [this] { ImprimirRecibo(); }});
    // Fills the panel for the record that is current when the form is set up; later changes reach
    // it through the field, scroll and post events.
    InserirValores();
}

void TKalvoDMContaRecebida::ImprimirRecibo()
{
    TnClientDataSet *ds = nClientDataSet();
    // The report reads stored receipts, so a record that is new or still being edited must be
    // posted first.
    if (!ds->Active() || ds->IsEmpty() || ds->State() != dsBrowse)
        throw EnException(L("Grave o recebimento antes de imprimir o recibo."));
    // The two lists run in parallel: the position chosen among the texts picks the class. A new
    // model needs an entry at the same position in both.
    const QStringList modelos = {L("Recibo Contínuo"), L("Recibo Gráfico"), L("Recibo com Logotipo")};
    const QStringList classes = {L("TKalvoRRReciboDuplicataContinuo"), L("TKalvoRRReciboDuplicataGrafico"),
                                 L("TKalvoRRReciboDuplicataLogotipo")};
    int escolhido = 0;
    if (!Ndialogs::nInputQueryListBox(L("Modelo do recibo"), modelos, escolhido))
        return;
    std::unique_ptr<TnRelatorio> relatorio = CriarDMNovoAs<TnRelatorio>(classes[escolhido]);
    const QDate data = Campo(L("DATARCTOCR"))->AsDate();
    relatorio->SetParametro(L("pCodigoEscrit"), Campo(L("CODIGOESCRIT"))->AsInteger());
    // Both ends of the period get the receipt's date, which narrows the report to that day; office
    // and document narrow it further.
    relatorio->SetParametro(L("pDataInicial"), data);
    relatorio->SetParametro(L("pDataFinal"), data);
    relatorio->SetParametro(L("pNumeroDcto"), Campo(L("NUMERODCTOCR"))->AsString());
    // The report is created through its general base, and the preview belongs to the receipt
    // interface, hence the cast at run time. A registered class without that interface ends in the
    // error below.
    auto *recibo = dynamic_cast<IKalvoReciboDuplicata *>(relatorio.get());
    if (!recibo)
        KalvoDetail::ErroClasseNaoImplementa(classes[escolhido], typeid(IKalvoReciboDuplicata));
    recibo->Visualizar();
}

void TKalvoDMContaRecebida::FiltroLookup(const QString &campo, QString &condicao, QVariantList &params)
{
    // The base's condition is kept and the status test is joined to it with "and". Status 3 is
    // what StatusConta gives a settled receivable, so open and partly settled ones remain on
    // offer.
    TnDMClientDataSet::FiltroLookup(campo, condicao, params);
    // Only receivables not fully settled are offered.
    if (campo.compare(L("NUMERODCTOCR"), Qt::CaseInsensitive) == 0)
        condicao = condicao.isEmpty() ? L("(STATUSCR <> 3)") : condicao + L(" and (STATUSCR <> 3)");
}

void TKalvoDMContaRecebida::InserirValores()
{
    // Cleared first, so each early return below leaves no text of the previous record in the
    // panel.
    FInformacoes = {};
    const TnClientDataSet *ds = nClientDataSet();
    // A first record being inserted into an empty table still gets its panel; an empty table at
    // rest does not.
    if (!ds->Active() || (ds->IsEmpty() && !Editando(ds)))
        return;
    const TnField *doc = Campo(L("NUMERODCTOCR"));
    // Set before the receivable is looked up, so the title names the document even when no
    // receivable is found and the boxes stay blank.
    FInformacoes.Caption = L("Informações do Documento: ") + doc->AsString();
    const TnContaReceber c = LerConta(Campo(L("CODIGOESCRIT"))->Value(), doc->Value());
    if (!c.existe)
        return;
    SomaValorRecebido();
    FInformacoes.DataEmissao = nMensagens::Data(c.emissao);
    FInformacoes.DataVcto = nMensagens::Data(c.vencimento);
    // Zero is shown as an empty box, and the decimal point becomes a comma: 1234.50 appears as
    // 1234,50, without a thousands separator.
    FInformacoes.ValorTotal = c.valor.IsZero() ? QString() : c.valor.ToString(2).replace(u'.', u',');
    FInformacoes.ValorPago = FSomaValor.IsZero() ? QString() : FSomaValor.ToString(2).replace(u'.', u',');
    static const char *const kSituacao[] = {"", "Aberto", "Parcial", "Total"};
    // The status is the index into the texts above, so the range test also guards the array.
    // Anything outside 1 to 3 is shown blank.
    FInformacoes.Situacao = c.status >= 1 && c.status <= 3 ? L(kSituacao[c.status]) : QString();
}

QVariantMap TKalvoDMContaRecebida::InformacoesConta() const
{
    // Returns the texts as InserirValores last left them; nothing is read again here.
    return {{L("Caption"), FInformacoes.Caption},     {L("ValorTotal"), FInformacoes.ValorTotal},
            {L("ValorPago"), FInformacoes.ValorPago}, {L("DataEmissao"), FInformacoes.DataEmissao},
            {L("DataVcto"), FInformacoes.DataVcto},   {L("Situacao"), FInformacoes.Situacao}};
}

void TKalvoDMContaRecebida::AplicarRegrasCampos()
{
    const TnClientDataSet *ds = nClientDataSet();
    if (!ds->Active())
        return;
    // Both the receivable and the office's settings are read again at each call, because the rules
    // depend on them and either key field may have just changed.
    const TnContaReceber c = LerConta(Campo(L("CODIGOESCRIT"))->Value(), Campo(L("NUMERODCTOCR"))->Value());
    LerIntegracao(Campo(L("CODIGOESCRIT"))->Value());
    // The credit's fields are open only while one of them holds a value. CalcularCredito fills the
    // date when a credit arises and clears both when it is gone, so this follows its result.
    const bool temCredito = !Campo(L("DATADEVVALOR"))->IsNull() || !Campo(L("CODIGOSERVICOESCRITDEV"))->IsNull();
    EdEnabledField(L("DATADEVVALOR"), temCredito);
    EdEnabledField(L("CODIGOSERVICOESCRITDEV"), temCredito);
    // The plan for the value is asked for only when the office books receipts in the cash module
    // and the receivable does not come from an invoice.
    const bool planoValor = FUsaIntegracao && !c.daNota;
    EdEnabledField(L("CODIGOCAIXAPLANOCR"), planoValor);
    EdRequiredField(L("CODIGOCAIXAPLANOCR"), planoValor);
    for (const auto &p : kPlanos) {
        if (!p[1])
            continue;
        // The other plans depend on their amounts. With integration on, a fine of 5.00 and
        // interest of 0, the fine's plan is enabled and required while the interest's plan is
        // closed. The entry without an amount column is the value's own plan, already handled
        // above.
        const bool usa = FUsaIntegracao && !ValorCampo(Campo(L(p[1]))).IsZero();
        EdEnabledField(L(p[0]), usa);
        EdRequiredField(L(p[0]), usa);
    }
}

void TKalvoDMContaRecebida::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (!nClientDataSet()->Active())
        return;
    // Marked before the form is tested, so the flag is also set when a process without a form
    // changes the value. CalcularCredito clears it.
    if (sender && sender->FieldName() == L("VALORRCTOCR"))
        FRecalcularSomaValorRcdo = true;
    // The rules and the panel below cost several queries and only concern the screen, so a process
    // without a form stops here.
    if (!Form())
        return;
    AplicarRegrasCampos();
    // The panel describes the receivable, so it is read again only when the document changed or
    // when the call is for the whole record, which comes without a sender.
    if (!sender || sender->FieldName() == L("NUMERODCTOCR"))
        InserirValores();
}

void TKalvoDMContaRecebida::ConfigurarAutoRequerido(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoRequerido(sender);
    EdRequiredField(L("DATADEVVALOR"), !Campo(L("DATADEVVALOR"))->IsNull());
    const bool emEdicao = Editando(nClientDataSet());
    // While editing, an amount to give back makes the service required even before one is chosen.
    // Outside editing only a service already stored does so.
    EdRequiredField(L("CODIGOSERVICOESCRITDEV"), !Campo(L("CODIGOSERVICOESCRITDEV"))->IsNull() ||
                                                     (emEdicao && !ValorCampo(Campo(L("VALORDEVOLVER"))).IsZero()));
}

void TKalvoDMContaRecebida::ConfigurarAutoValor(TnField *sender)
{
    TnField *origem = Campo(L("ORIGEMDADO"));
    // The origin is saved before the base runs, because the base may put its own value in the
    // field. Without this the origin handed over by an import would be lost.
    const QVariant dado = nClientDataSet()->State() == dsInsert ? origem->Value() : QVariant();
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    // The origin is settled only in the call for the whole record, not for single fields, and a
    // record without changes keeps the origin it has.
    if (sender || !HouveAlteracoes())
        return;
    // A receipt that is not booked in the financial module is marked "Integrado" (4): it waits for the
    // adjustment utility. An import keeps the origin its process gives, as does a booked receipt a process
    // inserts.
    if (Importacao() || FIntegrarTransacao) {
        if (!nValor::IsNull(dado))
            origem->SetValue(dado);
        return;
    }
    origem->SetAsInteger(4);
}

// ---- defaults and the fields' handlers

void TKalvoDMContaRecebida::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    // An import brings its own date for each receipt, so today's date is proposed only outside it.
    if (Importacao())
        return;
    Campo(L("DATARCTOCR"))->SetAsDate(QDate::currentDate());
}

void TKalvoDMContaRecebida::PadroesContexto()
{
    TnDMClientDataSet::PadroesContexto();
    const int escrit = nCodigoEscritAtivo();
    // With no active office the field is left as it is, and LerIntegracao then works with whatever
    // office the record has.
    if (escrit != 0)
        Campo(L("CODIGOESCRIT"))->SetAsInteger(escrit);
    LerIntegracao(Campo(L("CODIGOESCRIT"))->Value());
}

void TKalvoDMContaRecebida::nClientDataSetNUMERODCTOCRDefIntExit()
{
    // Once the document is typed, the receivable supplies the proposals for the rest of the
    // receipt: open value, account, date and plans. Each visit to the field outside browsing sets
    // the value, account and date again, replacing what was typed in them.
    TnClientDataSet *ds = nClientDataSet();
    if (!Editando(ds))
        return;
    TnField *doc = Campo(L("NUMERODCTOCR"));
    if (Vazio(doc->Value()))
        throw EnField(doc->FieldName(), KalvoSDctoNaoPodeSerNulo());
    SomaValorRecebido();
    const TnContaReceber c = LerConta(Campo(L("CODIGOESCRIT"))->Value(), doc->Value());
    FValorConta = c.existe ? c.valor.ToVariant() : QVariant();
    // Proposes what is still open: with a value of 100.00 and 30.00 settled, 70.00. With 120.00
    // settled the difference is negative and 0 is proposed, which refuses a new receipt just
    // below. An unknown document has value zero and is stopped by the same test.
    const Decimal aberto = c.valor - FSomaValor;
    Campo(L("VALORRCTOCR"))->SetAsDecimal(aberto.Sign() >= 0 ? aberto : Decimal());
    if (ds->State() == dsInsert && !(ValorCampo(Campo(L("VALORRCTOCR"))).Sign() > 0))
        throw EnField(doc->FieldName(), KalvoSContaPagarReceberEstaPaga());
    TnField *caixa = Campo(L("CODIGOCAIXACONTA"));
    // Cleared first so that the account of a document typed before does not stay behind when the
    // new one has none. The receivable's own account comes first, then the one in the client's
    // contract with this office.
    caixa->Clear();
    if (!Vazio(c.caixaConta)) {
        caixa->SetValue(c.caixaConta);
    } else if (c.existe) {
        const QVariant doContrato = nDMSQLDataSet::PegarValorCampo(
            L("SERVICOCONTRATO"), L("CODIGOCAIXACONTA"), L("CODIGOESCRIT = ? and CODIGOCLIENTE = ?"),
            {Campo(L("CODIGOESCRIT"))->AsInteger(), c.cliente}, &Conexao());
        if (!Vazio(doContrato))
            caixa->SetValue(doContrato);
    }
    // The due date replaces the current date set on insert. It is only a proposal, and ValidarDado
    // checks it against the issue date, the selected period and the user's limits.
    if (c.vencimento.isValid())
        Campo(L("DATARCTOCR"))->SetAsDate(c.vencimento);
    LerIntegracao(Campo(L("CODIGOESCRIT"))->Value());
    if (FUsaIntegracao) {
        const std::pair<const char *, const QString *> plano[] = {
            {"CODIGOCAIXAPLANOCRJURO", &FCodigoCaixaPlanoRctoJuro},
            {"CODIGOCAIXAPLANOCRMULTA", &FCodigoCaixaPlanoRctoMulta},
            {"CODIGOCAIXAPLANOCRDCTO", &FCodigoCaixaPlanoRctoDcto},
            {"CODIGOCAIXAPLANOTARIFA", &FCodigoCaixaPlanoRctoTarifa}};
        // Only plans that the office has configured are written; for an empty one the field keeps
        // its content.
        for (const auto &[coluna, valor] : plano)
            if (!valor->isEmpty())
                Campo(L(coluna))->SetAsString(*valor);
    }
    const bool planoValor = !c.daNota;
    EdEnabledField(L("CODIGOCAIXAPLANOCR"), planoValor);
    EdRequiredField(L("CODIGOCAIXAPLANOCR"), planoValor);
}

void TKalvoDMContaRecebida::CalcularCredito()
{
    TnClientDataSet *ds = nClientDataSet();
    // Must come first: the sum is read from the database, and the lines below correct it in place
    // for the record being edited.
    SomaValorRecebido();
    // The record's own stored receipt does not count twice while it is edited.
    if (ds->State() == dsEdit) {
        // OldValue is the stored amount and not the one being typed. If the only receipt of 50.00
        // is changed to 60.00, the sum goes from 50.00 to 0 and the new 60.00 is then counted
        // once.
        FSomaValor -= Dinheiro(Campo(L("VALORRCTOCR"))->OldValue(), L("VALORRCTOCR"));
        FSomaValor -= Dinheiro(Campo(L("DESCONTORCTOCR"))->OldValue(), L("DESCONTORCTOCR"));
    }
    const TnContaReceber c = LerConta(Campo(L("CODIGOESCRIT"))->Value(), Campo(L("NUMERODCTOCR"))->Value());
    FValorConta = c.existe ? c.valor.ToVariant() : QVariant();
    const Decimal recebido = ValorCampo(Campo(L("VALORRCTOCR")));
    const Decimal desconto = ValorCampo(Campo(L("DESCONTORCTOCR")));
    // What remains after this receipt; a negative result is a payment in excess. With a value of
    // 100.00, 30.00 settled before and 90.00 received now, it is -20.00 and VALORDEVOLVER becomes
    // 20.00.
    FValorDev = Nutil::RoundValor(c.valor - (recebido + desconto + FSomaValor), 2);
    TnField *dataDev = Campo(L("DATADEVVALOR"));
    TnField *servicoDev = Campo(L("CODIGOSERVICOESCRITDEV"));
    if (FValorDev.Sign() < 0) {
        EdEnabledField(dataDev->FieldName(), true);
        EdEnabledField(servicoDev->FieldName(), true);
        EdRequiredField(dataDev->FieldName(), true);
        EdRequiredField(servicoDev->FieldName(), true);
        Campo(L("VALORDEVOLVER"))->SetAsDecimal(-FValorDev);
        // The receipt's date is only a default: a credit date already in the field is kept when
        // the amount is calculated again.
        if (dataDev->IsNull())
            dataDev->SetValue(Campo(L("DATARCTOCR"))->Value());
    } else {
        // Without an excess, service and date have to go as well. A value left in them would keep
        // the fields open in AplicarRegrasCampos and make ValidarDado check a service for a credit
        // that no longer exists.
        for (TnField *f : {dataDev, servicoDev}) {
            EdEnabledField(f->FieldName(), false);
            EdRequiredField(f->FieldName(), false);
            if (!f->IsNull())
                f->Clear();
        }
        Campo(L("VALORDEVOLVER"))->SetAsDecimal(Decimal());
    }
    FRecalcularSomaValorRcdo = false;
}

void TKalvoDMContaRecebida::nClientDataSetVALORRCTOCRDefIntExit()
{
    TnClientDataSet *ds = nClientDataSet();
    if (!Editando(ds))
        return;
    // Has to run before the lines below, since it refreshes FSomaValor without the record's own
    // stored amounts and FValorConta. The latter stays null when the receivable was not found, and
    // then nothing is proposed.
    CalcularCredito();
    // What is left open is offered as discount, so that the receipt settles the receivable.
    if (nValor::IsNull(FValorConta))
        return;
    const Decimal conta = nValor::AsDecimal(FValorConta, L("VALORCR"));
    const Decimal pago = ValorCampo(Campo(L("VALORRCTOCR"))) + FSomaValor;
    // With a value of 100.00, 30.00 settled before and 60.00 received, the discount becomes 10.00.
    // When nothing is missing the discount field is not touched.
    if (pago < conta)
        Campo(L("DESCONTORCTOCR"))->SetAsDecimal(conta - pago);
}

void TKalvoDMContaRecebida::nClientDataSetDATARCTOCRDefIntExit()
{
    // Checked on leaving the field so the user hears of it at once; ValidarDado repeats the check
    // for dates set in other ways.
    if (Editando(nClientDataSet()))
        VerificarPeriodo();
}

// A receipt date outside the selected period of receipts is refused.
void TKalvoDMContaRecebida::VerificarPeriodo() const
{
    const TnField *data = Campo(L("DATARCTOCR"));
    if (data->IsNull() || Importacao() || ModoTeste())
        return;
    // The limits come from the same selection that Recurso requires for this module. Either end
    // may be missing and then sets no bound, and a date equal to a limit is accepted.
    const TnParams &params = nSelecaoAtual().GetParams();
    const QVariant vIni = params.Value(L("DATARCTOCR_MAIORIGUAL"));
    const QVariant vFim = params.Value(L("DATARCTOCR_MENORIGUAL"));
    const QDate ini = nValor::IsNull(vIni) ? QDate() : nValor::AsDate(vIni, L("DATARCTOCR_MAIORIGUAL"));
    const QDate fim = nValor::IsNull(vFim) ? QDate() : nValor::AsDate(vFim, L("DATARCTOCR_MENORIGUAL"));
    if ((ini.isValid() && data->AsDate() < ini) || (fim.isValid() && data->AsDate() > fim))
        throw EnField(data->FieldName(), KalvoSPeriodoSelecionado(ini, fim));
}

// ---- validation

void TKalvoDMContaRecebida::VerificarPlano(const char *coluna, int codigoEscrit)
{
    const TnField *plano = Campo(L(coluna));
    // An empty plan passes here. Whether one has to be given is the matter of the required-field
    // rules, not of this check.
    if (plano->IsNull() || plano->AsInteger() == 0)
        return;
    const QVariantList conta =
        nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA, CLASSIFCONTA, EHPLANOESPEC, CODIGOESCRITORIO"),
                                       L("CODIGOCONTA = ?"), {plano->AsInteger()}, &Conexao())
            .toList();
    if (conta.isEmpty())
        throw EnField(plano->FieldName(), KalvoSPlanoReceitaNaoInformado());
    if (Codigo(conta.value(0), L("TIPOCONTA")) == 1)
        throw EnField(plano->FieldName(), KalvoSTipoCaixaPlanoCaixaConta());
    // A plan marked as special to an office may be used only by that office. With no owner
    // recorded it stays open to every office.
    if (nValor::AsString(conta.value(2)).trimmed() == L("1")) {
        const int dono = Codigo(conta.value(3), L("CODIGOESCRITORIO"));
        if (dono != 0 && dono != codigoEscrit)
            throw EnField(plano->FieldName(), TFprMensagens::ContaDeOutroEscritorio(plano->AsInteger()));
    }
    // The first character of the classification picks the group's column: 3.1.02 reads TIPOGRUPO3.
    // An empty classification yields a null character, which falls outside the range tested below
    // and ends the check.
    const QString classif = nValor::AsString(conta.value(1)).trimmed();
    const QChar g = classif.isEmpty() ? QChar() : classif.at(0);
    // The column is one of TIPOGRUPO1..9: nothing else reaches the statement.
    if (g < u'1' || g > u'9')
        return;
    const QVariant tipo =
        nDMSQLDataSet::PegarValorCampo(L("FPRCFGCONTA"), L("TIPOGRUPO") + g, QString(), {}, &Conexao());
    if (!nValor::IsNull(tipo) && Codigo(tipo, L("TIPOGRUPO")) == 1)
        throw EnField(plano->FieldName(), KalvoSTipoGrupoPlanoCaixaContaRes(QString(g)));
}

void TKalvoDMContaRecebida::VerificarLimites(int codigoEscrit, const QDate &data)
{
    // Without stored users there is no rights control.
    if (nUsuarios().PrecisaPrimeiroAdministrador() ||
        PegarDireito(L("dirLctoFatur")) == TnDMDireitoUsuario::NivelTotal())
        return;
    // The limits are kept for the last office asked, so a run of receipts for one office reads
    // them once. The office is remembered only after both limits were read; when the start is
    // missing and the check throws, the next receipt reads them again.
    if (codigoEscrit != FEscritLimites) {
        const QVariantList lim =
            nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("DATAINICIALFATUSU, DATAFINALFATUSU"),
                                           L("CODIGOESCRIT = ?"), {codigoEscrit}, &Conexao())
                .toList();
        if (nValor::IsNull(lim.value(0)))
            throw EnException(KalvoSPeriodoFatUsuNaoEspecificado());
        FDataInicial = nValor::AsDate(lim.value(0), L("DATAINICIALFATUSU"));
        // An empty end limit sets no upper limit (the limit of an office read before would not apply here).
        FDataFinal = nValor::IsNull(lim.value(1)) ? QDate() : nValor::AsDate(lim.value(1), L("DATAFINALFATUSU"));
        FEscritLimites = codigoEscrit;
    }
    // Both limits belong to the permitted period: a receipt dated on the first or the last day
    // passes.
    if (data < FDataInicial || (FDataFinal.isValid() && data > FDataFinal))
        throw EnException(nCtbSDataLctoForaDoLimiteUsu(FDataInicial, FDataFinal));
}

void TKalvoDMContaRecebida::ValidarDado()
{
    // The order matters: the receivable must be known before the amounts can be compared with it,
    // and the credit is calculated before its service is checked. The first rule broken throws and
    // ends the validation.
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet *ds = nClientDataSet();
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    const TnField *doc = Campo(L("NUMERODCTOCR"));
    if (Vazio(doc->Value()))
        throw EnField(doc->FieldName(), KalvoSDctoNaoPodeSerNulo());
    const int codigoEscrit = escrit->IsNull() ? 0 : escrit->AsInteger();
    const TnContaReceber c = LerConta(escrit->Value(), doc->Value());
    if (!c.existe)
        throw EnField(doc->FieldName(), KalvoSContaPagarReceberEstaPaga());

    // The message carries the field's label, so one text serves all five amounts.
    for (const char *nome : kDinheiro) {
        const TnField *f = Campo(L(nome));
        if (ValorCampo(f).Sign() < 0)
            throw EnField(f->FieldName(), KalvoSRecebimentoValorNegativo(f->DisplayLabel()));
    }
    const Decimal recebido = ValorCampo(Campo(L("VALORRCTOCR")));
    const Decimal desconto = ValorCampo(Campo(L("DESCONTORCTOCR")));
    // Same measure as in SomaBaixada, value plus discount, so the comparisons with the other
    // receipts below are like for like.
    const Decimal baixado = recebido + desconto;
    // A bank may charge its fee alone on a title: such a line of a return settles nothing.
    const bool soTarifa = Importacao() && baixado.IsZero() && ValorCampo(Campo(L("VALORTARIFA"))).Sign() > 0;
    if (baixado.IsZero() && !soTarifa)
        throw EnField(L("VALORRCTOCR"), KalvoSRecebimentoSemValor());
    if (!soTarifa) {
        // What the other receipts settled. In an edit the record's own stored amounts are taken
        // out first, or the receipt would compete with itself for the open value.
        Decimal outros = SomaBaixada(codigoEscrit, doc->AsString(), &Conexao());
        if (ds->State() == dsEdit)
            outros -= Dinheiro(Campo(L("VALORRCTOCR"))->OldValue(), L("VALORRCTOCR")) +
                      Dinheiro(Campo(L("DESCONTORCTOCR"))->OldValue(), L("DESCONTORCTOCR"));
        // Applies to new receipts only, imports included: the others must leave something open.
        // Changing a receipt of a settled receivable remains possible.
        if (ds->State() == dsInsert && !(outros < c.valor))
            throw EnField(doc->FieldName(), KalvoSContaPagarReceberEstaPaga());
        // A discount may not push the receipt above the open value. With 70.00 open, 60.00 plus a
        // discount of 15.00 is refused, while 75.00 without discount passes and leaves 5.00 of
        // credit.
        if (!Importacao() && desconto.Sign() > 0 &&
            Nutil::RoundValor(baixado, 2) > Nutil::RoundValor(c.valor - outros, 2))
            throw EnField(L("DESCONTORCTOCR"), KalvoSValorAbertoMenorRecebimento());
    }
    const TnField *data = Campo(L("DATARCTOCR"));
    // The issue date itself is accepted. A bank return is exempt from this rule, as is a
    // receivable without an issue date.
    if (!Importacao() && c.emissao.isValid() && data->AsDate() < c.emissao)
        throw EnField(data->FieldName(), KalvoSRecebimentoMenorEmissao());

    // A payment above what is open is the client's credit (not for a return, whose caller decides).
    if (!Importacao() && Editando(ds))
        CalcularCredito();
    const TnField *servicoDev = Campo(L("CODIGOSERVICOESCRITDEV"));
    // For a typed receipt, this sees the amount that CalcularCredito has just worked out; for a
    // return, the one its caller supplied.
    if (!ValorCampo(Campo(L("VALORDEVOLVER"))).IsZero() && servicoDev->IsNull())
        throw EnField(servicoDev->FieldName(), KalvoSCodigoServicoEscritDev());
    if (!servicoDev->IsNull()) {
        const QVariant tipo = nDMSQLDataSet::PegarValorCampo(
            L("SERVICOESCRIT"), L("TIPOSERVICO"), L("CODIGOSERVICOESCRIT = ?"), {servicoDev->AsInteger()}, &Conexao());
        // Only services of type -2 may carry a credit. A service that cannot be found is refused
        // with the same message.
        if (nValor::IsNull(tipo) || Codigo(tipo, L("TIPOSERVICO")) != -2)
            throw EnField(servicoDev->FieldName(), KalvoSCodigoServicoEscritDev());
        // Needed mainly for imports, where CalcularCredito does not run and the credit's date may
        // arrive empty. The write needs that date for the credit's row and to find the row again
        // later.
        if (Campo(L("DATADEVVALOR"))->IsNull())
            Campo(L("DATADEVVALOR"))->SetValue(data->Value());
    }

    VerificarPeriodo();

    for (const auto &p : kPlanos)
        VerificarPlano(p[0], codigoEscrit);
    // The cash account books into the chart of its own office.
    const TnField *caixa = Campo(L("CODIGOCAIXACONTA"));
    // The account is optional. When it is given and has a plan, that plan must belong to this
    // office or to none, the same ownership rule as in VerificarPlano.
    if (!caixa->IsNull()) {
        const QVariant plano = nDMSQLDataSet::PegarValorCampo(
            L("CAIXACONTA"), L("CODIGOCAIXAPLANO"), L("CODIGOCAIXACONTA = ?"), {caixa->AsInteger()}, &Conexao());
        if (!Vazio(plano)) {
            const QVariantList conta =
                nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("EHPLANOESPEC, CODIGOESCRITORIO"), L("CODIGOCONTA = ?"),
                                               {Codigo(plano, L("CODIGOCAIXAPLANO"))}, &Conexao())
                    .toList();
            const int dono = Codigo(conta.value(1), L("CODIGOESCRITORIO"));
            if (nValor::AsString(conta.value(0)).trimmed() == L("1") && dono != 0 && dono != codigoEscrit)
                throw EnField(caixa->FieldName(),
                              TFprMensagens::ContaDeOutroEscritorio(Codigo(plano, L("CODIGOCAIXAPLANO"))));
        }
    }
    VerificarLimites(codigoEscrit, data->AsDate());
}

void TKalvoDMContaRecebida::nClientDataSetAfterPost()
{
    // With FAplicarAoGravar off the base's handler is skipped and the posted row waits for
    // AplicarRecebimentos. Inserir relies on this to collect the refusals itself.
    if (FAplicarAoGravar)
        TnDMClientDataSet::nClientDataSetAfterPost();
    // The document's panel is the form's: a process inserting receipts has none to fill.
    if (Form())
        InserirValores();
}

void TKalvoDMContaRecebida::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // Refuses before the row leaves the table on the screen. The write makes the same check again
    // for changes and deletions.
    VerificarIntegrado(Campo(L("CODIGOESCRIT"))->Value(), Campo(L("NUMERODCTOCR"))->Value(),
                       Campo(L("SEQCR"))->Value());
}

void TKalvoDMContaRecebida::nClientDataSetAfterDelete()
{
    // Same switch as after a post: with it off, the deletion waits for an explicit apply.
    if (FAplicarAoGravar)
        TnDMClientDataSet::nClientDataSetAfterDelete();
}

void TKalvoDMContaRecebida::nClientDataSetAfterScroll()
{
    TnDMClientDataSet::nClientDataSetAfterScroll();
    if (Form())
        InserirValores();
}

// Receipts booked in the financial module are theirs to change once that module is installed beside the program.
void TKalvoDMContaRecebida::VerificarIntegrado(const QVariant &escrit, const QVariant &documento,
                                               const QVariant &seq) const
{
    // Binds only a user at an interactive form with the financial module installed. Processes, and
    // programs without that module, may change such receipts.
    if (!Form() || !Interativo() || !HoskelPresente())
        return;
    if (nDMSQLDataSet::PegarTemRegistro(L("FPRACERTOCXFINCR"), L("CODIGOESCRIT = ? and NUMERODCTOCR = ? and SEQCR = ?"),
                                        {escrit, documento, seq}, &Conexao()))
        throw EnException(KalvoSRecebimentoIntegradoCaixa());
}

// ---- the write

int TKalvoDMContaRecebida::AplicarRecebimentos()
{
    TnClientDataSet *ds = nClientDataSet();
    // The reconcile handler is replaced only for this apply, so refusals are gathered in
    // FErrosInserirRecebimento and are not handled by the usual one.
    auto anterior = ds->OnReconcileError;
    ds->OnReconcileError = [this](TnClientDataSet *d, const EnException &e, TnUpdateKind k, TnDelta &delta) {
        return DoReconcileErrorContaRecebida(d, e, k, delta);
    };
    // Puts the former handler back in its destructor, so it is restored even when ApplyUpdates
    // leaves by an exception.
    struct Restaurar {
        TnClientDataSet *ds;
        decltype(anterior) ev;
        ~Restaurar() { ds->OnReconcileError = ev; }
    } restaurar{ds, anterior};
    // The result is the number of refused records, which Inserir compares with zero; their texts
    // are in FErrosInserirRecebimento by then.
    return ds->ApplyUpdates(-1);
}

TnReconcileAction TKalvoDMContaRecebida::DoReconcileErrorContaRecebida(TnClientDataSet *, const EnException &erro,
                                                                       TnUpdateKind, TnDelta &)
{
    // Once set, the flag stays set for the rest of the apply, so a later error of another kind
    // does not hide a key clash. Equal texts are kept only once.
    FErroDeChave = FErroDeChave || dynamic_cast<const EnKeyClash *>(&erro) != nullptr;
    if (!FErrosInserirRecebimento.contains(erro.Message()))
        FErrosInserirRecebimento.append(erro.Message());
    return raSkip;
}

void TKalvoDMContaRecebida::nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                               TnDelta &delta, TnUpdateKind kind, bool &applied)
{
    TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(sender, source, delta, kind, applied);
    TnDMConexao &con = sender->Connection();
    // The key as it was before the change: the financial transaction and the lock on integrated
    // receipts are recorded under it, not under a key the user may have just typed.
    const QVariant escrit = Anterior(delta, "CODIGOESCRIT");
    const QString documento = nValor::AsString(Anterior(delta, "NUMERODCTOCR"));
    const int codigoEscrit = Codigo(escrit, L("CODIGOESCRIT"));
    if (kind != ukInsert)
        VerificarIntegrado(escrit, documento, Anterior(delta, "SEQCR"));

    // The receipt's sequence is taken here, inside the write, under the table's key.
    if (kind == ukInsert) {
        // Counted on the write's own connection and within the receivable, so each office and
        // document has its own series.
        const qint64 seq = nDMSQLDataSet::PegarProximoCodigo(L("CONTARECEBIDA"), L("SEQCR"),
                                                             L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), 1, 0,
                                                             {codigoEscrit, documento}, &con);
        const QVariant pedido = Delta(delta, "SEQCR");
        // A requested number is kept only if it is not below the next free one. With 4 as the
        // next, an empty request or 2 becomes 4, while 7 stays 7.
        if (Vazio(pedido) || Codigo(pedido, L("SEQCR")) < seq)
            delta.FieldByName(L("SEQCR")).SetNewValue(int(seq));
    }

    // Reset for each record, otherwise the handler after the update could save a transaction on
    // behalf of a record that prepared none.
    FPreparouTransacao = false;
    if (!FIntegrarTransacao)
        return;
    // A change is booked as removal and new entry: the old transaction is found by the old key and
    // deleted here, and the new one is built below. A deletion needs only the first half.
    if (kind != ukInsert) {
        IKalvoIntegracaoRecebimentoCR &integ = Integracao();
        integ.DeletarTransacao(
            codigoEscrit,
            integ.TransacaoDoRecebimento(codigoEscrit, documento, Codigo(Anterior(delta, "SEQCR"), L("SEQCR"))));
    }
    if (kind == ukDelete)
        return;
    // Read for the office being written, which may differ from the one on the screen or from that
    // of the previous record. If this office does not integrate, the old transaction stays removed
    // and no new one is made.
    LerIntegracao(Delta(delta, "CODIGOESCRIT"));
    if (!FUsaIntegracao)
        return;
    TnRecebimentoCR r;
    r.CodigoEscrit = Codigo(Delta(delta, "CODIGOESCRIT"), L("CODIGOESCRIT"));
    r.NumeroDctoCR = nValor::AsString(Delta(delta, "NUMERODCTOCR"));
    // Comes after the numbering above, so the transaction carries the sequence finally given to
    // the receipt.
    r.SeqCR = Codigo(Delta(delta, "SEQCR"), L("SEQCR"));
    r.DataRcto = nValor::AsDate(Delta(delta, "DATARCTOCR"), L("DATARCTOCR"));
    r.Desconto = Dinheiro(Delta(delta, "DESCONTORCTOCR"), L("DESCONTORCTOCR"));
    // The settled amount includes the discount, which is also passed on its own. Receiving 90.00
    // with a discount of 10.00 gives 100.00 settled and 10.00 of discount.
    r.ValorBaixado = Dinheiro(Delta(delta, "VALORRCTOCR"), L("VALORRCTOCR")) + r.Desconto;
    r.Multa = Dinheiro(Delta(delta, "MULTARCTOCR"), L("MULTARCTOCR"));
    r.Juro = Dinheiro(Delta(delta, "JURORCTOCR"), L("JURORCTOCR"));
    r.Tarifa = Dinheiro(Delta(delta, "VALORTARIFA"), L("VALORTARIFA"));
    r.Observacao = nValor::AsString(Delta(delta, "OBSERVRCTO"));
    r.PlanoValor = Codigo(Delta(delta, "CODIGOCAIXAPLANOCR"), L("CODIGOCAIXAPLANOCR"));
    r.ServicoDevolver = Codigo(Delta(delta, "CODIGOSERVICOESCRITDEV"), L("CODIGOSERVICOESCRITDEV"));
    r.PlanoMulta = Codigo(Delta(delta, "CODIGOCAIXAPLANOCRMULTA"), L("CODIGOCAIXAPLANOCRMULTA"));
    r.PlanoJuro = Codigo(Delta(delta, "CODIGOCAIXAPLANOCRJURO"), L("CODIGOCAIXAPLANOCRJURO"));
    r.PlanoDesconto = Codigo(Delta(delta, "CODIGOCAIXAPLANOCRDCTO"), L("CODIGOCAIXAPLANOCRDCTO"));
    r.PlanoTarifa = Codigo(Delta(delta, "CODIGOCAIXAPLANOTARIFA"), L("CODIGOCAIXAPLANOTARIFA"));
    const QVariant caixa = Delta(delta, "CODIGOCAIXACONTA");
    // The transaction needs the account's plan and not the account's code, so it is looked up
    // here; without an account PlanoCaixa keeps its default. The service's plan below is found in
    // the same way.
    if (!Vazio(caixa))
        r.PlanoCaixa =
            Codigo(nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("CODIGOCAIXAPLANO"), L("CODIGOCAIXACONTA = ?"),
                                                  {Codigo(caixa, L("CODIGOCAIXACONTA"))}, &con),
                   L("CODIGOCAIXAPLANO"));
    if (r.ServicoDevolver != 0)
        r.PlanoServicoDevolver =
            Codigo(nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("CODIGOCAIXAPLANO"),
                                                  L("CODIGOSERVICOESCRIT = ?"), {r.ServicoDevolver}, &con),
                   L("CODIGOCAIXAPLANO"));
    // Only prepares the transaction. It is saved in nDataSetProviderAfterUpdateRecord, once the
    // receipt's own row has been written.
    Integracao().Importar(r);
    FPreparouTransacao = true;
}

void TKalvoDMContaRecebida::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                              TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    TnDMConexao &con = sender->Connection();
    const int escritAnterior = Codigo(Anterior(delta, "CODIGOESCRIT"), L("CODIGOESCRIT"));
    const QString docAnterior = nValor::AsString(Anterior(delta, "NUMERODCTOCR"));
    // Built from the old key, since the credit to be removed was stored under it. The credit
    // written further down gets a key built from the new values.
    const QString chave = ChaveCredito(escritAnterior, docAnterior, Codigo(Anterior(delta, "SEQCR"), L("SEQCR")));
    // The receivable as it was: its client for the credit and its value for its state below (neither changes here).
    const QVariantList titulo =
        nDMSQLDataSet::PegarValorCampo(L("CONTARECEBER"), L("CODIGOCLIENTE, VALORCR"),
                                       L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {escritAnterior, docAnterior}, &con)
            .toList();
    const int cliente = Codigo(titulo.value(0), L("CODIGOCLIENTE"));

    // The credit of the receipt as it was goes with the change, unless it was billed already.
    if (kind != ukInsert) {
        // Any change removes the old credit, even when its amount stays the same, and the block
        // below writes it again from the new values. So there is only one path to maintain for
        // both cases.
        const QVariant servico = Anterior(delta, "CODIGOSERVICOESCRITDEV");
        const QVariant dataDev = Anterior(delta, "DATADEVVALOR");
        if (!Vazio(servico) && !nValor::IsNull(dataDev)) {
            const QString cond = L("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and "
                                   "DATASERVVAR = ? and OBSERVSERVVAR = ?");
            const QVariantList params{escritAnterior, cliente, Codigo(servico, L("CODIGOSERVICOESCRITDEV")), dataDev,
                                      chave};
            // A credit that already carries an invoice number or series cannot be withdrawn. The
            // exception refuses the whole change to the receipt. Check and deletion share
            // condition and parameters, so what is tested is exactly what would be deleted.
            if (nDMSQLDataSet::PegarTemRegistro(
                    L("SERVICOVARIAVEL"), cond + L(" and (NUMERONS is not null or trim(SERIENS) <> '')"), params, &con))
                throw EnField(L("CODIGOSERVICOESCRITDEV"), KalvoSExclusaoServicoVariavel());
            Nutildb::ExecutarSQLDireto(L("delete from SERVICOVARIAVEL where ") + cond, params, &con);
        }
    }

    if (kind != ukDelete) {
        // FPreparouTransacao tells whether Importar ran for this very record. Without it, a
        // receipt of an office that does not integrate would ask for a transaction to be saved
        // that was never prepared.
        if (FPreparouTransacao)
            Integracao().SalvarTransacao();
        FPreparouTransacao = false;
        const QVariant servico = Delta(delta, "CODIGOSERVICOESCRITDEV");
        const Decimal credito = Dinheiro(Delta(delta, "VALORDEVOLVER"), L("VALORDEVOLVER"));
        // Both a service and a positive amount are needed; a receipt without excess writes no
        // credit.
        if (!Vazio(servico) && credito.Sign() > 0) {
            const int escrit = Codigo(Delta(delta, "CODIGOESCRIT"), L("CODIGOESCRIT"));
            const QString doc = nValor::AsString(Delta(delta, "NUMERODCTOCR"));
            // The credit is one unit, so unit value and total are equal: 20.00 to give back is
            // stored as 1 x 20.00. The key in OBSERVSERVVAR is the only link back to the receipt,
            // and the next change or deletion searches by it.
            KalvoInserirServicoVariavel(
                {.CodigoEscrit = escrit,
                 .CodigoCliente = cliente,
                 .CodigoServicoEscrit = Codigo(servico, L("CODIGOSERVICOESCRITDEV")),
                 .DataServVar = nValor::AsDate(Delta(delta, "DATADEVVALOR"), L("DATADEVVALOR")),
                 .Colunas = {{L("QTDADESERVVAR"), Decimal(1).ToVariant()},
                             {L("VALORUNITSERVVAR"), credito.ToVariant()},
                             {L("VALORTOTALSERVVAR"), credito.ToVariant()},
                             {L("OBSERVSERVVAR"), ChaveCredito(escrit, doc, Codigo(Delta(delta, "SEQCR"), L("SEQCR")))},
                             {L("ORIGEMDADO"), Importacao() ? 3 : 1}}},
                &con);
        }
    }

    // Runs after the receipt's row was written, so the sum already reflects the insert, change or
    // deletion. It uses the value read above and saves a query.
    AtualizarStatusConta(escritAnterior, docAnterior, Dinheiro(titulo.value(1), L("VALORCR")), &con);
    if (kind == ukModify) {
        const int escrit = Codigo(Delta(delta, "CODIGOESCRIT"), L("CODIGOESCRIT"));
        const QString doc = nValor::AsString(Delta(delta, "NUMERODCTOCR"));
        // A receipt moved to another document affects two receivables: the old one was updated
        // above, and here the new one, whose value has not been read yet.
        if (escrit != escritAnterior || doc != docAnterior)
            AtualizarStatusConta(escrit, doc, &con);
    }
}

KALVO_REGISTER_CLASS(TKalvoDMContaRecebida);

// ---------------------------------------------------------------- the variant for processes

TnRecursoDM TKalvoDMContaRecebidaTransacao::Recurso()
{
    // Starts from the complete definition of the entity, so fields and rules stay common to both,
    // and only takes away what a process does not need: the required selection, the menu entry and
    // the right of its own.
    TnRecursoDM r = TKalvoDMContaRecebida::Recurso();
    r.DefAdic.VerificaSelecao.clear();
    r.DefAdic.Menus.last().criarMenu = false;
    // Created by processes (the bank return): under the module's right, not a menu right of its own.
    r.SemControleDireito();
    return r;
}

void TKalvoDMContaRecebidaTransacao::DataModuleCreate()
{
    // Set before the base creates the module, so that the setting already holds while the fields
    // are being built.
    SetIgnorarLookup(true);
    TKalvoDMContaRecebida::DataModuleCreate();
}

void TKalvoDMContaRecebidaTransacao::PrepararSQL(QString &sql, QVariantList &params)
{
    TKalvoDMContaRecebida::PrepararSQL(sql, params);
    // Opens with no row: it serves only to insert.
    const qsizetype ordem = sql.lastIndexOf(L(" order by "), -1, Qt::CaseInsensitive);
    // No stored receipt should match: the office field accepts only 1 to 9999. The condition goes
    // before the last "order by", or at the end when there is none, and it presumes that the
    // base's statement has no "where" of its own.
    const QString condicao = L(" where T_T.CODIGOESCRIT = -195");
    if (ordem < 0)
        sql += condicao;
    else
        sql.insert(ordem, condicao);
}

void TKalvoDMContaRecebidaTransacao::IniciarRetorno()
{
    // As an import, receipts skip the selected period, the issue date and the credit calculation
    // in ValidarDado. Turning off the apply on post leaves the writing to Inserir.
    SetImportacao(true);
    SetInterativo(false);
    SetInserirLctoCaixa(true);
    SetProcessoRetorno(true);
    SetAplicarAoGravar(false);
    if (!nClientDataSet()->Active())
        nClientDataSetOpen();
}

void TKalvoDMContaRecebidaTransacao::Inserir(const TnRecebimentoRetorno &r)
{
    // Handles one receipt from start to end: append, post, apply, and clear the table again.
    // Either the receipt is written or an exception tells why not, and in both cases the table is
    // ready for the next call.
    TnClientDataSet *ds = nClientDataSet();
    // The caller may insert directly; the settings for a return are then made by the first call.
    if (!ds->Active())
        IniciarRetorno();
    SetIntegrarTransacao(r.IntegrarTransacao);
    ds->Append();
    try {
        Campo(L("CODIGOESCRIT"))->SetAsInteger(r.CodigoEscrit);
        Campo(L("NUMERODCTOCR"))->SetAsString(r.NumeroDctoCR);
        // Without a number from the caller the field is left alone, and the write takes the next
        // one of the receivable.
        if (r.SeqCR > 0)
            Campo(L("SEQCR"))->SetAsInteger(r.SeqCR);
        Campo(L("DATARCTOCR"))->SetAsDate(r.DataRctoCR);
        Campo(L("VALORRCTOCR"))->SetAsDecimal(r.ValorRctoCR);
        Campo(L("MULTARCTOCR"))->SetAsDecimal(r.MultaRctoCR);
        Campo(L("JURORCTOCR"))->SetAsDecimal(r.JuroRctoCR);
        Campo(L("DESCONTORCTOCR"))->SetAsDecimal(r.DescontoRctoCR);
        Campo(L("VALORTARIFA"))->SetAsDecimal(r.ValorTarifa);
        // Supplied by the caller, because CalcularCredito does not run for an import.
        Campo(L("VALORDEVOLVER"))->SetAsDecimal(r.ValorDevolver);
        if (r.CodigoCaixaConta > 0)
            Campo(L("CODIGOCAIXACONTA"))->SetAsInteger(r.CodigoCaixaConta);
        const std::pair<const char *, const QVariant *> opcionais[] = {
            {"CODIGOCAIXAPLANOCR", &r.CodigoCaixaPlanoCR},
            {"CODIGOSERVICOESCRITDEV", &r.CodigoServicoEscritDev},
            {"CODIGOCAIXAPLANOCRMULTA", &r.CodigoCaixaPlanoCRMulta},
            {"CODIGOCAIXAPLANOCRJURO", &r.CodigoCaixaPlanoCRJuro},
            {"CODIGOCAIXAPLANOCRDCTO", &r.CodigoCaixaPlanoCRDcto},
            {"CODIGOCAIXAPLANOTARIFA", &r.CodigoCaixaPlanoTarifa}};
        // Codes that are empty or zero are not written, so the column stays null. ValidarDado
        // tests the credit's service for null and would otherwise look up a service 0 and refuse
        // the receipt.
        for (const auto &[coluna, valor] : opcionais)
            if (!Vazio(*valor) && Codigo(*valor, L(coluna)) != 0)
                Campo(L(coluna))->SetValue(*valor);
        Campo(L("ORIGEMDADO"))->SetAsInteger(r.OrigemDado);
        ds->Post();
    } catch (...) {
        // A failure while filling or posting leaves the new row open. It is cancelled before the
        // exception goes on unchanged, so the next receipt does not start on a half-filled record.
        if (Editando(ds))
            ds->Cancel();
        throw;
    }
    const int recusados = AplicarRecebimentos();
    if (recusados == 0) {
        // Written: a return of many lines keeps no row of the ones before, so each receipt costs the same.
        ds->EmptyDataSet();
        return;
    }
    // The refused receipt's writes were undone; it is dropped from the pending rows.
    ds->CancelUpdates();
    // The texts gathered by the reconcile handler, joined into one message since a single receipt
    // can be refused for more than one reason.
    const QString motivo = ErrosInserirRecebimento().join(L(" - "));
    // A key clash keeps its own exception type, so the caller can tell a number already taken from
    // any other refusal.
    if (ErroDeChave())
        throw EnKeyClash(motivo);
    throw EnException(motivo);
}

void TKalvoDMContaRecebidaTransacao::FinalizarRetorno()
{
    // Ends the import rules and lets a post apply by itself again, so the module behaves as the
    // ordinary entity in these two respects.
    SetImportacao(false);
    SetAplicarAoGravar(true);
}

KALVO_REGISTER_CLASS(TKalvoDMContaRecebidaTransacao);

// ---------------------------------------------------------------- browse

TnRecursoDM TKalvoDCContaRecebida::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Recebimentos");
    r.OrdemCaption = L("Recebimentos");
    r.CadCons = L("KalvoDMContaRecebida");
    r.nLogChanges = false;
    r.DefAdic.VerificaSelecao = L("DataRctoCR_MAIORIGUAL;DataRctoCR_MENORIGUAL");
    // The fields below are declared by hand for this statement, so a column added to one has to be
    // added to the other.
    r.CommandText = L("select CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR, JURORCTOCR, "
                      "DESCONTORCTOCR, VALORTARIFA, CODIGOCAIXACONTA from CONTARECEBIDA "
                      "order by CODIGOESCRIT, NUMERODCTOCR, SEQCR");
    r.Menu({7}, L("02 Movimentos\\03 Financeiro\\00 Consultas"), L("Recebimentos"), 18);
    // The entry keeps its place and caption but is not created in the menu; as above, it must
    // follow the Menu call that adds it.
    r.DefAdic.Menus.last().criarMenu = false;
    const QString dinheiro = L("#,##0.00");
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Tipagem(TnFieldType::Integer).Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("NUMERODCTOCR")).Label(L("Documento")).Tipagem(TnFieldType::String, 15).Dicionario(L("NUMERODCTOCR"));
    r.Campo(L("SEQCR")).Label(L("Sequência")).Tipagem(TnFieldType::SmallInt);
    r.Campo(L("DATARCTOCR")).Label(L("Data Recebimento")).Tipagem(TnFieldType::Date);
    // The five amounts share type and format, so only column and label differ here.
    const char *valores[][2] = {{"VALORRCTOCR", "Valor"},
                                {"MULTARCTOCR", "Multa"},
                                {"JURORCTOCR", "Juro"},
                                {"DESCONTORCTOCR", "Desconto"},
                                {"VALORTARIFA", "Valor Tarifa"}};
    for (const auto &v : valores)
        r.Campo(L(v[0])).Label(L(v[1])).Tipagem(TnFieldType::Decimal, 2, 18).Formato(dinheiro);
    r.Campo(L("CODIGOCAIXACONTA")).Label(L("Conta Bancária")).Tipagem(TnFieldType::SmallInt);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCContaRecebida);
