// The titles dialog of a payment and its launcher.
#include "financial/transactions/FprDPTransacaoTitulo.h"
#include "financial/transactions/FprDPTransacaoDetalhamento.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/GerenciadorTitulosRecebFat.h"
#include "framework/finance/ListaCds.h"
#include "framework/finance/RateioCentroCusto.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/TeclaEspaco.h"

#include <QSet>
#include <QStringList>

namespace
{

// Turns a typed parameter into a whole number of zero or more. Surrounding blanks are dropped, so
// " 12 " gives 12; an empty text, "abc", "-3" or a number too large for an int raises EnField,
// which carries the parameter's alias along with its label and the text typed. Carregar calls it
// while building the query, so a bad number stops the search before the database is read.
int InteiroDoTexto(const QString &texto, const QString &alias, const QString &rotulo)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok || v < 0)
        throw EnField(alias, L("Informe um número em \"%1\": %2").arg(rotulo, texto));
    return v;
}

} // namespace

TnFprDPTransacaoTitulo::TnFprDPTransacaoTitulo() = default;

// Withdraws the listener that DepoisConfigurar registered under this object's address. Its
// callback captures this, so a list that outlived the dialog would otherwise call Carregar on a
// destroyed object. The list is asked for first because the dialog also works without one.
TnFprDPTransacaoTitulo::~TnFprDPTransacaoTitulo()
{
    if (TListaCds::ExisteObjeto())
        TListaCds::GetInstance().DeixarTitulos(this);
}

// Adds the dialog's action for the hosts that nRamoAtende accepts and leaves the list untouched
// for the others. The class name given here is the same text that AbrirTitulos creates the dialog
// by and that the registration at the end of the unit uses, so a rename has to change all of them
// together.
void TnFprDPTransacaoTitulo::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7, 51}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TnFprDPTransacaoTitulo"), QString(), L("Transação - Títulos"), 3);
    a->SetImageIndex(52);
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

QString TnFprDPTransacaoTitulo::PegarVerificaSelecao()
{
    return L("CodigoEscrit");
}

// Builds the parameters, the in-memory title table, the grid and the buttons, without reading any
// title. FTransacao is not set yet at this point: AntesConfigurar fetches it and DepoisConfigurar
// does the first load, so the lambdas created here must touch the transaction only when they run.
void TnFprDPTransacaoTitulo::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    // Choosing titles fills the transaction in memory; the editor saves it.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Contas a Pagar"));
    p.Add({.Alias = L("pCodigoEscrit"), .ParType = npqptHidden, .Dicionario = L("CodigoEscrit")});
    // Not a search filter: neither query uses it. AbrirTitulos puts the caller's date in and takes
    // it back at the end, the detail dialog may change it, and the period check reads it before a
    // title is chosen.
    p.Add({.Alias = L("pDataOperacao"),
           .Caption = L("Data Operação"),
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .CaptionSeparador = L("Transação")});
    // Starts disabled with "0"; DepoisConfigurar enables it and makes it required for a new
    // transaction whose FinalidadeAcerto is not 3.
    p.Add({.Alias = L("pGerarUmaTransacaoPorTitulo"),
           .Caption = L("Gerar Transação por título"),
           .Position = 2,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO"),
           .Enabled = false});
    // The due dates work as a pair: both queries apply them when both are valid, so a single date
    // filled in does not narrow the search. Both ends are included.
    p.Add({.Alias = L("pDataInicial"),
           .Caption = L("Data Inicial"),
           .Position = 3,
           .Dicionario = L("DICDATA"),
           .CaptionSeparador = L("Vencimento")});
    p.Add({.Alias = L("pDataFinal"), .Caption = L("Data Final"), .Position = 4, .Dicionario = L("DICDATA")});
    p.Add({.Alias = L("pCodigoPessoaFin"),
           .Caption = L("Cliente/Fornecedor"),
           .Position = 5,
           .Hint = L("Código ou intervalo: 1,3;5-9"),
           .CaptionSeparador = L("Filtros")});
    // Read in two ways: the query of the financial titles needs a whole number here, while the
    // billing query compares the text with the document number and prefers it to pDocumento.
    p.Add({.Alias = L("pTitulo"), .Caption = L("Título"), .Position = 6});
    p.Add({.Alias = L("pSituacao"),
           .Caption = L("Situação"),
           .Position = 7,
           .Hint = L("1 Aberto, 2 Parcial; separados por \";\"")});
    p.Add({.Alias = L("pDocumento"), .Caption = L("Documento"), .Position = 8});
    p.Add({.Alias = L("pSaldo"), .Caption = L("Saldo R$"), .Position = 9, .Dicionario = L("DICVALOR")});

    TnClientDataSet &ds = FCdsTitulos;
    // Declares one column of the title table. A null label hides the column, and a decimal gets
    // precision 18 with 2 places whatever size is passed. The order of the calls below matters,
    // because Carregar and CarregarFaturamento append rows by position: a column added or moved
    // here must be added or moved in both of their AppendRow lists.
    const auto campo = [&](const char *nome, TnFieldType tipo, const char *rotulo, int tamanho = 0) {
        TnField *f =
            tipo == TnFieldType::Decimal ? ds.AddField(L(nome), tipo, 0, 18, 2) : ds.AddField(L(nome), tipo, tamanho);
        if (rotulo)
            f->SetDisplayLabel(L(rotulo));
        else
            f->SetVisible(false);
    };
    // The visible mark, "Sim" or empty. The code tests the hidden SELECIONAR column (1 or 0)
    // instead, and Marcar keeps the two in step.
    campo("MARCA", TnFieldType::String, "Selecionado", 3);
    campo("CODIGOTITULO", TnFieldType::Integer, "Título");
    campo("DOCUMENTO", TnFieldType::String, "Documento", 20);
    campo("CODIGOPESSOAFIN", TnFieldType::Integer, "Cliente/Fornecedor");
    campo("NOME", TnFieldType::String, "Nome", 100);
    campo("LCTO", TnFieldType::Date, "Lançamento");
    campo("VENCTO", TnFieldType::Date, "Vencimento");
    campo("VALOR", TnFieldType::Decimal, "Valor");
    campo("SALDO", TnFieldType::Decimal, "Saldo");
    campo("CODIGOCONTA", TnFieldType::Integer, "Conta");
    // From here on the columns have no label and stay hidden. Most of them carry what CriarLinha
    // needs to build the transaction line without going back to the database; HASHCODE holds the
    // hash of the line a chosen title has in the transaction.
    campo("CODIGOCABECALHO", TnFieldType::Integer, nullptr);
    campo("SITUACAO", TnFieldType::Integer, nullptr);
    campo("HISTORICO", TnFieldType::String, nullptr, 100);
    campo("ORIGEM", TnFieldType::Integer, nullptr);
    campo("NOMINAL", TnFieldType::Decimal, nullptr);
    campo("JURO", TnFieldType::Decimal, nullptr);
    campo("MULTA", TnFieldType::Decimal, nullptr);
    campo("DESCONTO", TnFieldType::Decimal, nullptr);
    campo("TARIFA", TnFieldType::Decimal, nullptr);
    campo("SELECIONAR", TnFieldType::Integer, nullptr);
    campo("HASHCODE", TnFieldType::Integer, nullptr);
    // A billing receivable: its document (the title of a billing receipt).
    campo("NUMERODCTOCR", TnFieldType::String, nullptr, 15);
    ds.CreateDataSet();
    // Choosing a row and the space key both lead to AlternarSelecao. The current row is remembered
    // in FLinhaAtual because the buttons act on it, and the footer shows the running FSoma and
    // FQuantidade rather than adding up the rows.
    AdicionarGrade({.Nome = L("grdTitulos"),
                    .Caption = L("Títulos"),
                    .DataSet = &FCdsTitulos,
                    .OnEscolher = [this](int linha) { AlternarSelecao(linha); },
                    .OnTecla = nEspacoAlternaLinha([this](int linha) { AlternarSelecao(linha); }),
                    .OnLinhaAtual =
                        [this](int linha) {
                            FLinhaAtual = linha;
                            AtualizarBotoes();
                        },
                    .Rodape =
                        [this] {
                            return L("Valor Total Títulos R$ %1    Quantidade Títulos %2")
                                .arg(nFormatarNumero(FSoma))
                                .arg(FQuantidade);
                        }});
    AdicionarBotao({.Nome = L("btnDetalhamento"),
                    .Caption = L("Detalhamento"),
                    .Hint = L("Detalhamento (F6)"),
                    .Atalho = L("F6"),
                    .Habilitado = false,
                    .OnClick = [this] { Detalhamento(); }});
    // The cost-centre shares of the chosen title's line, in the apportionment dialog of an origin line.
    AdicionarBotao({.Nome = L("btnRateioCC"),
                    .Caption = L("Rateio Centros de Custo"),
                    .Hint = L("Rateio Centros de Custo (Ctrl+Shift+R)"),
                    .Atalho = L("Ctrl+Shift+R"),
                    .Habilitado = false,
                    .OnClick = [this] {
                        // The line is checked again here, although AtualizarBotoes already
                        // disables the button for a title without shares. Both current pointers
                        // are set before the dialog opens because the call passes the side of the
                        // transaction and not the line.
                        TConta *c = LinhaDaLinhaAtual();
                        if (!c || !c->GetTemRateioCentroCusto())
                            throw EnException(L("Selecione um título cuja conta tenha rateio de centros de custo."));
                        FTransacao->OrigemCurrent = c;
                        FTransacao->ContaCurrent = c;
                        AbrirRateioCentroCusto(tcOrigem);
                    }});
    // One transaction per title pays every title from the one destination account.
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) {
        // The value is put back to 0 before the exception, so the parameter is already consistent
        // when the message appears: with two destination accounts, choosing 1 ends as 0 plus the
        // error. Writing 0 cannot meet this condition again, since it asks for 1. FTransacao is
        // tested because parameters can exist before AntesConfigurar has run.
        if (item.Alias().compare(L("pGerarUmaTransacaoPorTitulo"), Qt::CaseInsensitive) == 0 && item.Enabled() &&
            item.GetAsIntegerDef(0) == 1 && FTransacao && FTransacao->Destino.size() > 1) {
            item.SetAsInteger(0);
            throw EnField(item.Alias(), L("Para Recebimento com Múltiplas Transações deve Informar Apenas uma Conta "
                                          "no Destino."));
        }
    };
}

// Gets hold of the transaction before anything that dereferences it: DepoisConfigurar, Carregar
// and the selection methods use FTransacao without testing it.
void TnFprDPTransacaoTitulo::AntesConfigurar(QObject *form)
{
    TnDMPowerParamGrid::AntesConfigurar(form);
    FTransacao = TTransacao::Compartilhar();
}

// Fits the dialog to the transaction and then loads the titles. The office and person parameters
// must be filled before Carregar, since the person is one of its filters.
void TnFprDPTransacaoTitulo::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    const TTransacao &t = *FTransacao;
    npqPowerParam().SetCaption(t.FinalidadeAcerto == 1 ? L("Contas a Receber") : L("Contas a Pagar"));
    Param(L("pCodigoEscrit")).SetAsInteger(t.CodigoEscrit);
    // The transaction's person is proposed as a filter when the parameter is still empty, so a
    // value already given is kept.
    if (t.CodigoPessoaFin > 0 && Param(L("pCodigoPessoaFin")).IsEmpty())
        Param(L("pCodigoPessoaFin")).SetAsInteger(t.CodigoPessoaFin);
    const bool nova = t.CodigoTransacao == 0 && t.FinalidadeAcerto != 3;
    EdEnabledField(L("pGerarUmaTransacaoPorTitulo"), nova);
    EdRequiredField(L("pGerarUmaTransacaoPorTitulo"), nova);
    // The titles are read as the dialog opens; while it is open, an instalment of the office posted or deleted
    // elsewhere shows at once.
    if (TListaCds::ExisteObjeto())
        TListaCds::GetInstance().OuvirTitulos(this, [this] { Carregar(false); });
    Carregar(true);
}

// Reads one cell by column name. The row counts from 0, as in the grid callbacks, while the
// table's record numbers count from 1 (see Marcar).
QVariant TnFprDPTransacaoTitulo::Celula(int linha, const char *campo) const
{
    return FCdsTitulos.ValueAt(linha, FCdsTitulos.FieldIndex(L(campo)));
}

// Finds the origin line that settles an instalment, or null when the title is not chosen. The line
// belongs to the transaction, so the pointer must not be deleted or kept past the line's removal.
// Billing titles are looked up by document through ContaUnificadaDoTitulo instead.
TConta *TnFprDPTransacaoTitulo::LinhaDoTitulo(int codigoTitulo) const
{
    for (const auto &c : FTransacao->Origem)
        if (c->Titulo.CodigoParcela() == codigoTitulo)
            return c.get();
    return nullptr;
}

void TnFprDPTransacaoTitulo::Executar()
{
    TnDMPowerParamGrid::Executar();
    Carregar(true);
}

// Rebuilds the table from the database or from the open list. Marks, count and sum are worked out
// again from the transaction's own lines, so a new search or a change made elsewhere does not undo
// a choice; the footer covers the chosen titles among the rows read. The recarregar flag is just
// handed to TListaCds; without a list the query runs each time.
void TnFprDPTransacaoTitulo::Carregar(bool recarregar)
{
    const TTransacao &t = *FTransacao;
    FCdsTitulos.EmptyDataSet();
    FQuantidade = 0;
    FSoma = Decimal();
    // A receipt settles receivable instalments, a payment payable ones; a movement settles none. A billing
    // receipt settles the receivables of billing.
    if (t.EhRecebimentoFaturamento()) {
        CarregarFaturamento();
    } else if (t.FinalidadeAcerto == 1 || t.FinalidadeAcerto == 2) {
        // This edition also receives billing's receivables: a receipt that chooses one becomes a billing receipt.
        const bool faturamento = t.FinalidadeAcerto == 1 && PegarProduto() == 0 && t.CodigoTransacao == 0;
        const bool pagar = t.FinalidadeAcerto == 2;
        // The side's tables and columns (constants of this unit): %T table, %K header key, %I key, %S suffix.
        const auto sql = [pagar](const char *texto) {
            QString r = QString::fromUtf8(texto);
            return r.replace(L("%T"), pagar ? L("FPRCONTAPAGAR") : L("FPRCONTARECEBER"))
                .replace(L("%K"), pagar ? L("CODIGOPAGARCAB") : L("CODIGORECEBERCAB"))
                .replace(L("%I"), pagar ? L("CODIGOPAGAR") : L("CODIGORECEBER"))
                .replace(L("%S"), pagar ? L("PAG") : L("REC"));
        };
        // The condition and its parameters grow together. The placeholders are positional, so each
        // piece added to the text must append its values at the same moment and in the same order;
        // inserting a filter between a condition and its values would shift the values after it.
        QString onde = L("P.CODIGOESCRIT = ?");
        QVariantList params{t.CodigoEscrit};
        QStringList jaBaixados;
        // Titles this transaction already settles are listed by code, so that they still appear
        // when their situation is no longer 1 or 2. Lines without an instalment code are left out.
        for (const auto &c : t.Origem)
            if (c->Titulo.CodigoParcela() > 0) {
                jaBaixados << L("?");
                params << c->Titulo.CodigoParcela();
            }
        // The sql helper leaves "%1" alone, and arg then fills it with the marks. For a payment
        // with three chosen titles the end reads "P.CODIGOPAGAR in (?, ?, ?)", matching the three
        // codes appended right after the office.
        onde += jaBaixados.isEmpty()
                    ? sql(" and P.SITUACAO%S in (1, 2)")
                    : sql(" and (P.SITUACAO%S in (1, 2) or P.%I in (%1))").arg(jaBaixados.join(L(", ")));
        const QString pessoa = Param(L("pCodigoPessoaFin")).GetAsString();
        if (!pessoa.trimmed().isEmpty()) {
            const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("P.CODIGOPESSOAFIN"), pessoa);
            onde += L(" and ") + c.sql;
            params += c.params;
        }
        const QDate ini = Param(L("pDataInicial")).GetAsDate(), fim = Param(L("pDataFinal")).GetAsDate();
        if (ini.isValid() && fim.isValid()) {
            onde += sql(" and P.DATAVENCIMENTO%S >= ? and P.DATAVENCIMENTO%S <= ?");
            params << ini << fim;
        }
        // Zero means no filter, so an empty balance parameter and a typed 0 behave alike.
        if (Param(L("pSaldo")).GetAsDecimal() != Decimal()) {
            onde += sql(" and P.SALDO%S = ?");
            params << QVariant::fromValue(Param(L("pSaldo")).GetAsDecimal());
        }
        if (!Param(L("pTitulo")).IsEmpty()) {
            onde += sql(" and P.%I = ?");
            params << InteiroDoTexto(Param(L("pTitulo")).GetAsString(), L("pTitulo"), L("Título"));
        }
        if (!Param(L("pDocumento")).IsEmpty()) {
            onde += sql(" and P.DOCUMENTO%S = ?");
            params << Param(L("pDocumento")).GetAsString().trimmed();
        }
        // "1;2" becomes "(P.SITUACAOREC = ? or P.SITUACAOREC = ?)" for a receipt, with 1 and 2 as
        // parameters; empty pieces are skipped. This is joined by "and" to the condition above, so
        // it narrows the list and does not widen it: asking for 3 can bring back a title already
        // in the transaction, but no other.
        QStringList situacoes;
        for (const QString &s : Param(L("pSituacao")).GetAsString().split(u';', Qt::SkipEmptyParts)) {
            situacoes << sql("P.SITUACAO%S = ?");
            params << InteiroDoTexto(s, L("pSituacao"), L("Situação"));
        }
        if (!situacoes.isEmpty())
            onde += L(" and (") + situacoes.join(L(" or ")) + L(")");
        // The rows are read by position further down, so the order of the columns is fixed: 0 is
        // the header key, 1 the instalment code, 9 the balance, 17 the tariff. A new column
        // belongs at the end, or the indexes must follow. The left join keeps a title whose person
        // has no record, with an empty name.
        const QString select =
            sql("select P.%K, P.%I, P.CODIGOPESSOAFIN, F.NOME, P.SITUACAO%S, P.DOCUMENTO%S, P.DATALANCAMENTO%S, "
                "P.DATAVENCIMENTO%S, P.VALOR%S, P.SALDO%S, P.HISTORICO%S, P.CODIGOCONTA, P.ORIGEM%S, P.NOMINAL%S, "
                "P.JURO%S, P.MULTA%S, P.DESCONTO%S, P.TARIFA%S from %T P left join PESSOAFINANCEIRO F on "
                "F.CODIGOPESSOAFIN = P.CODIGOPESSOAFIN where ") +
            onde + sql(" order by P.DATAVENCIMENTO%S, P.%I");
        // With an editor open its list keeps the titles, read again when an instalment of the office changes.
        QList<QVariantList> lidas;
        // Without an open list the rows are copied here. The local list is declared outside this
        // block because the reference below may be bound to it and is used through the whole loop.
        if (!TListaCds::ExisteObjeto()) {
            auto q = Nutildb::AbrirSQL(select, params);
            for (q->First(); !q->Eof(); q->Next()) {
                QVariantList l;
                for (int i = 0; i < q->FieldCount(); ++i)
                    l << q->Fields(i)->Value();
                lidas << l;
            }
        }
        const QList<QVariantList> &titulos =
            TListaCds::ExisteObjeto() ? TListaCds::GetInstance().CarregarCdsTitulos(t.CodigoEscrit, t.FinalidadeAcerto,
                                                                                    select, params, recarregar)
                                      : lidas;
        for (const QVariantList &q : titulos) {
            const int codigo = nValor::AsInteger(q.value(1), L("CODIGOTITULO"));
            const TConta *linha = LinhaDoTitulo(codigo);
            Decimal saldo = nValor::AsDecimal(q.value(9), L("SALDO"));
            // For a chosen title the balance comes from SaldoTitulo, which works from the
            // transaction's line, and not from the column just read. The line's value, not the
            // balance, goes into the footer sum, the same figure that AlternarSelecao subtracts
            // when the choice is cancelled.
            if (linha) {
                saldo = t.SaldoTitulo(*linha);
                ++FQuantidade;
                FSoma += linha->ValorConta;
            }
            // The last column, the billing document, is left null for a financial title.
            // AlternarSelecao relies on that to tell the two kinds of row apart.
            FCdsTitulos.AppendRow({linha ? L("Sim") : QString(),
                                   codigo,
                                   q.value(5),
                                   q.value(2),
                                   q.value(3),
                                   q.value(6),
                                   q.value(7),
                                   q.value(8),
                                   QVariant::fromValue(saldo),
                                   q.value(11),
                                   q.value(0),
                                   q.value(4),
                                   q.value(10),
                                   q.value(12),
                                   q.value(13),
                                   q.value(14),
                                   q.value(15),
                                   q.value(16),
                                   q.value(17),
                                   linha ? 1 : 0,
                                   linha ? QVariant(linha->HashCode) : QVariant(),
                                   QVariant()});
        }
        // The billing rows are appended after the financial ones in the same table, so a new
        // receipt shows both until the first title chosen decides which kind it settles.
        if (faturamento)
            CarregarFaturamento();
    }
    NotificarGrades();
    AtualizarBotoes();
}

// Appends the billing receivables to the table. It neither empties it nor resets the count and
// sum, nor refreshes the grid: Carregar does that before and after, so it should not be called on
// its own.
void TnFprDPTransacaoTitulo::CarregarFaturamento()
{
    const TTransacao &t = *FTransacao;
    QString onde = L("CR.CODIGOESCRIT = ?");
    QVariantList params{t.CodigoEscrit};
    QStringList escolhidos;
    // Documents already received by this transaction stay in the list whatever their status, as
    // with the financial titles, but are matched by document number because billing titles have no
    // instalment code here.
    for (const auto &u : t.OrigemUnif) {
        escolhidos << L("?");
        params << u->Titulo.FNumeroDctoCR;
    }
    onde += escolhidos.isEmpty()
                ? L(" and CR.STATUSCR in (1, 2)")
                : L(" and (CR.STATUSCR in (1, 2) or CR.NUMERODCTOCR in (%1))").arg(escolhidos.join(L(", ")));
    const QString pessoa = Param(L("pCodigoPessoaFin")).GetAsString();
    if (!pessoa.trimmed().isEmpty()) {
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("CR.CODIGOCLIENTE"), pessoa);
        onde += L(" and ") + c.sql;
        params += c.params;
    }
    const QDate ini = Param(L("pDataInicial")).GetAsDate(), fim = Param(L("pDataFinal")).GetAsDate();
    if (ini.isValid() && fim.isValid()) {
        onde += L(" and CR.DATAVCTOCR >= ? and CR.DATAVCTOCR <= ?");
        params << ini << fim;
    }
    // Both parameters mean the document number for billing, and pTitulo wins: with "A10" in
    // pTitulo and "B7" in pDocumento, A10 is searched. The parameter must be empty for pDocumento
    // to count.
    const QString documento = !Param(L("pTitulo")).IsEmpty() ? Param(L("pTitulo")).GetAsString().trimmed()
                                                             : Param(L("pDocumento")).GetAsString().trimmed();
    if (!documento.isEmpty()) {
        onde += L(" and CR.NUMERODCTOCR = ?");
        params << documento;
    }
    // The query supplies just the document, its order and the issued value; the other data of each
    // title come from nFprTituloFaturamento, called once per row. A document for which it returns
    // nothing is skipped.
    auto q = Nutildb::AbrirSQL(L("select CR.NUMERODCTOCR, CR.VALORCR from CONTARECEBER CR where ") + onde +
                                   L(" order by CR.DATAVCTOCR, CR.NUMERODCTOCR"),
                               params);
    // The balance filter is applied in the loop, not in the SQL, because the balance is known only
    // after the title is loaded and, in a saved transaction, replaced by that of its line. The
    // test comes before the count and sum, so a title filtered out does not enter the footer.
    const Decimal saldoFiltro = Param(L("pSaldo")).GetAsDecimal();
    for (q->First(); !q->Eof(); q->Next()) {
        const QString doc = q->Fields(0)->AsString().trimmed();
        std::optional<TTitulo> tit = nFprTituloFaturamento(t.CodigoEscrit, doc);
        if (!tit)
            continue;
        const TConta *u = t.ContaUnificadaDoTitulo(doc);
        // What this transaction receives of the title is still part of its balance here.
        Decimal saldo = tit->FSaldo;
        if (u && t.CodigoTransacao > 0)
            saldo = u->Titulo.FSaldo;
        if (saldoFiltro != Decimal() && saldo != saldoFiltro)
            continue;
        if (u) {
            ++FQuantidade;
            FSoma += u->ValorConta;
        }
        // "Valor" is the title's value as it was issued; what is left of it is its balance.
        FCdsTitulos.AppendRow({u ? L("Sim") : QString(),
                               QVariant(),
                               doc,
                               tit->FCodigoPessoa,
                               tit->FNomePessoa,
                               tit->FDataLcto,
                               tit->FDataVencto,
                               q->Fields(1)->Value(),
                               QVariant::fromValue(saldo),
                               tit->FCodigoConta,
                               QVariant(),
                               1,
                               tit->FObservacao,
                               1,
                               QVariant(),
                               QVariant(),
                               QVariant(),
                               QVariant(),
                               QVariant(),
                               u ? 1 : 0,
                               u ? QVariant(u->HashCode) : QVariant(),
                               doc});
    }
}

// Chooses or cancels one billing title, depending on whether the transaction already has a unified
// line for its document. The caller, AlternarSelecao, recalculates the totals and refreshes the
// grid afterwards, also when the user declines the question.
void TnFprDPTransacaoTitulo::AlternarFaturamento(int linha)
{
    TTransacao &t = *FTransacao;
    const QString doc = nValor::AsString(Celula(linha, "NUMERODCTOCR")).trimmed();
    if (TConta *u = t.ContaUnificadaDoTitulo(doc)) {
        if (!Confirmar(L("Deseja Realmente Cancelar a Seleção deste Título?")))
            return;
        // The value is taken off the sum while the line still exists; the next step removes the
        // title's lines, after which u must not be used.
        FSoma -= u->ValorConta;
        --FQuantidade;
        t.RemoverContasTitulo(doc, true);
        t.ProcessarContasAdicionaisOrigem();
        // A new receipt left without billing titles is an ordinary receipt again.
        if (t.OrigemUnif.empty() && t.Origem.empty() && t.CodigoTransacao == 0)
            t.TipoAcerto = 1;
        Marcar(linha, false, 0);
        return;
    }
    // Checked before the transaction is touched, so a date refused by an exception leaves nothing
    // to undo. The same check guards financial titles in AlternarSelecao.
    if (PegarProduto() == 0 && !ModoTeste())
        ValidarLancamentoPeriodoDentroSelecionado(Param(L("pDataOperacao")).GetAsDate(), L("pDataOperacao"));
    TnGerenciadorTitulosRecebFat g;
    g.Transacao = &t;
    g.Titulo = nFprTituloFaturamento(t.CodigoEscrit, doc);
    if (!g.Titulo)
        throw EnException(TFprMensagens::TituloNaoLocalizado(0) + L(" (%1)").arg(doc));
    g.ServicoNota = TnServicoNotaDAO::PegarServicoNotaByContaReceber(t.CodigoEscrit, doc);
    // The account comes from the first item of the service note linked to the receivable; without
    // a note, or with a note that has no items, the title's own account is used.
    if (g.ServicoNota && !g.ServicoNota->Itens.empty()) {
        g.CodigoConta = g.ServicoNota->Itens.front().CodigoConta;
    } else {
        g.CodigoConta = g.Titulo->FCodigoConta;
    }
    // Choosing the title proposes its whole balance as received; a smaller amount is entered
    // afterwards through Detalhamento.
    g.ValorRecebido = g.Titulo->FSaldo;
    // A refusal leaves the row unselected, the totals and the kind of the transaction as they were.
    const int tipoAntes = t.TipoAcerto;
    t.TipoAcerto = 7;
    try {
        g.SetarTitulo();
    } catch (...) {
        t.TipoAcerto = tipoAntes;
        throw;
    }
    // The unified line is looked up only after SetarTitulo, which works on the transaction. Its
    // ValorConta, and not the title's balance, is added to the sum, so that cancelling later takes
    // off the line's amount.
    TConta *u = t.ContaUnificadaDoTitulo(doc);
    ++FQuantidade;
    FSoma += u->ValorConta;
    Marcar(linha, true, u->HashCode);
}

// Writes the selection columns of one row together, so that the flag, the visible mark and the
// hash do not disagree. The grid row counts from 0 and the record number from 1: row 0 is record
// 1. A hash of 0 is stored as null. The table's current record is moved to this row. The
// transaction itself is not changed here.
void TnFprDPTransacaoTitulo::Marcar(int linha, bool selecionado, int hash)
{
    FCdsTitulos.SetRecNo(linha + 1);
    FCdsTitulos.Edit();
    FCdsTitulos.FieldByName(L("SELECIONAR"))->SetValue(selecionado ? 1 : 0);
    FCdsTitulos.FieldByName(L("MARCA"))->SetValue(selecionado ? L("Sim") : QString());
    FCdsTitulos.FieldByName(L("HASHCODE"))->SetValue(hash > 0 ? QVariant(hash) : QVariant());
    FCdsTitulos.Post();
}

// Creates the origin line of a financial title out of the row's cells and returns a reference to
// it; the line belongs to the transaction. AlternarSelecao calls it last, when there is neither a
// current nor an earlier line for the title, since each call adds another line.
TConta &TnFprDPTransacaoTitulo::CriarLinha(int linha)
{
    TTransacao &t = *FTransacao;
    // These three readers turn a null cell into zero or an invalid date, because the columns come
    // straight from the database and may be empty.
    const auto dec = [&](const char *campo) {
        const QVariant v = Celula(linha, campo);
        return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L(campo));
    };
    const auto inteiro = [&](const char *campo) {
        const QVariant v = Celula(linha, campo);
        return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L(campo));
    };
    const auto data = [&](const char *campo) {
        const QVariant v = Celula(linha, campo);
        return nValor::IsNull(v) ? QDate() : nValor::AsDate(v, L(campo));
    };
    TConta &c = t.AddContaOrigem();
    t.SetCodigoConta(c, inteiro("CODIGOCONTA"));
    TTitulo &tit = c.Titulo;
    // The codes go to the receivable or the payable fields according to the side. They must be set
    // before CodigoParcela is used below, and LinhaDoTitulo later finds the line by that same
    // code.
    if (t.FinalidadeAcerto == 1) {
        tit.FCodigoReceberCab = inteiro("CODIGOCABECALHO");
        tit.FCodigoReceber = inteiro("CODIGOTITULO");
    } else {
        tit.FCodigoPagarCab = inteiro("CODIGOCABECALHO");
        tit.FCodigoPagar = inteiro("CODIGOTITULO");
    }
    tit.FCodigoTitulo = QString::number(tit.CodigoParcela());
    tit.FDocumento = nValor::AsString(Celula(linha, "DOCUMENTO")).trimmed();
    tit.FCodigoPessoa = inteiro("CODIGOPESSOAFIN");
    tit.FNomePessoa = nValor::AsString(Celula(linha, "NOME")).trimmed();
    tit.FDataLcto = data("LCTO");
    tit.FDataVencto = data("VENCTO");
    tit.FCodigoConta = inteiro("CODIGOCONTA");
    tit.FObservacao = nValor::AsString(Celula(linha, "HISTORICO")).trimmed();
    tit.FSaldo = dec("SALDO");
    // Any origin other than 2, a null one included, is stored as 1, so the test below has two
    // cases to deal with.
    tit.FOrigemDoc = inteiro("ORIGEM") == 2 ? 2 : 1;
    c.Observacao = tit.FObservacao;
    if (tit.FOrigemDoc == 2) {
        // A negotiated title brings the charges of its negotiation, which a settlement may not lower.
        tit.FJuro = dec("JURO");
        tit.FMulta = dec("MULTA");
        tit.FDesconto = dec("DESCONTO");
        c.Juro = tit.FJuro;
        c.Multa = tit.FMulta;
        c.Desconto = tit.FDesconto;
        c.Tarifa = dec("TARIFA");
        // The charges were stored separately above, so the line starts from the nominal value when
        // there is one. With a nominal of 100 and a balance of 112 the line gets 100; with a
        // nominal of 0 or null it gets 112.
        const Decimal nominal = dec("NOMINAL");
        t.SetValorConta(c, nominal > Decimal() ? nominal : tit.FSaldo);
    } else {
        t.SetValorConta(c, tit.FSaldo);
    }
    return c;
}

// Toggles the title of a row, for the grid, the space key and the automatic selection alike. The
// transaction is changed first, then the row's mark and the footer figures, and last the totals,
// grid and buttons. A row outside the table is ignored.
void TnFprDPTransacaoTitulo::AlternarSelecao(int linha)
{
    if (linha < 0 || linha >= FCdsTitulos.RecordCount())
        return;
    TTransacao &t = *FTransacao;
    const bool faturamento = !nValor::AsString(Celula(linha, "NUMERODCTOCR")).trimmed().isEmpty();
    // Keeps the two kinds of title apart. In a billing receipt a financial row is refused; in an
    // ordinary one a billing row is refused once a title is chosen. With nothing chosen a billing
    // row is let through, and AlternarFaturamento then changes the kind of the transaction.
    if (t.EhRecebimentoFaturamento() ? !faturamento : faturamento && t.QuantidadeTituloSelecionado() > 0)
        throw EnException(L("Um recebimento de títulos do faturamento não baixa títulos do financeiro na mesma "
                            "transação: grave-os em transações separadas."));
    if (faturamento) {
        AlternarFaturamento(linha);
        t.RecalcularTotais();
        NotificarGrades();
        AtualizarBotoes();
        return;
    }
    const int codigo = nValor::AsInteger(Celula(linha, "CODIGOTITULO"), L("CODIGOTITULO"));
    if (nValor::AsInteger(Celula(linha, "SELECIONAR"), L("SELECIONAR")) == 1) {
        if (!Confirmar(L("Deseja Realmente Cancelar a Seleção deste Título?")))
            return;
        // The value is read before the line is taken out. RetirarContaTitulo receives the line's
        // hash, and ReporContaTitulo can later bring the line back if the title is chosen again.
        if (TConta *c = LinhaDoTitulo(codigo)) {
            FSoma -= c->ValorConta;
            t.RetirarContaTitulo(c->HashCode);
        }
        --FQuantidade;
        Marcar(linha, false, 0);
    } else {
        if (PegarProduto() == 0 && !ModoTeste())
            ValidarLancamentoPeriodoDentroSelecionado(Param(L("pDataOperacao")).GetAsDate(), L("pDataOperacao"));
        // A title taken back and chosen again gets its earlier line.
        TConta *c = LinhaDoTitulo(codigo);
        // The order matters: a line already in the transaction is reused, then one taken back
        // earlier, and only then is a new one built from the row. Creating first would lose what
        // had been entered on the earlier line, or add a second line for the same title.
        if (!c)
            c = t.ReporContaTitulo(codigo);
        if (!c)
            c = &CriarLinha(linha);
        ++FQuantidade;
        FSoma += c->ValorConta;
        Marcar(linha, true, c->HashCode);
        t.OrigemCurrent = c;
    }
    t.RecalcularTotais();
    NotificarGrades();
    AtualizarBotoes();
}

// Rows already chosen are skipped, because AlternarSelecao would treat them as a cancellation and
// ask the user. If a row is refused, the exception ends the loop and the rows chosen before it
// stay chosen.
void TnFprDPTransacaoTitulo::SelecionarTodos()
{
    for (int linha = 0; linha < FCdsTitulos.RecordCount(); ++linha)
        if (nValor::AsInteger(Celula(linha, "SELECIONAR"), L("SELECIONAR")) != 1)
            AlternarSelecao(linha);
}

// Chooses the billing rows whose trimmed document equals the one given, case included. Financial
// rows have an empty document column, so they do not match a named document even when the same
// search lists them.
void TnFprDPTransacaoTitulo::SelecionarDocumento(const QString &documento)
{
    for (int linha = 0; linha < FCdsTitulos.RecordCount(); ++linha)
        if (nValor::AsString(Celula(linha, "NUMERODCTOCR")).trimmed() == documento &&
            nValor::AsInteger(Celula(linha, "SELECIONAR"), L("SELECIONAR")) != 1)
            AlternarSelecao(linha);
}

// The transaction line behind the current row, or null when there is no current row, no
// transaction, or no line for the title. Billing receipts are resolved by document and the others
// by instalment code.
TConta *TnFprDPTransacaoTitulo::LinhaDaLinhaAtual() const
{
    if (FLinhaAtual < 0 || FLinhaAtual >= FCdsTitulos.RecordCount() || !FTransacao)
        return nullptr;
    if (FTransacao->EhRecebimentoFaturamento())
        return FTransacao->ContaUnificadaDoTitulo(nValor::AsString(Celula(FLinhaAtual, "NUMERODCTOCR")).trimmed());
    return LinhaDoTitulo(nValor::AsInteger(Celula(FLinhaAtual, "CODIGOTITULO"), L("CODIGOTITULO")));
}

void TnFprDPTransacaoTitulo::AtualizarBotoes()
{
    // FLinhaAtual can point past the end after a new load: with row 8 current and a search that
    // returns 3 titles, the bounds test gives false and both buttons are disabled instead of a
    // missing row being read.
    const bool selecionado = FLinhaAtual >= 0 && FLinhaAtual < FCdsTitulos.RecordCount() &&
                             nValor::AsInteger(Celula(FLinhaAtual, "SELECIONAR"), L("SELECIONAR")) == 1;
    SetBotaoHabilitado(L("btnDetalhamento"), selecionado);
    const TConta *linha = selecionado ? LinhaDaLinhaAtual() : nullptr;
    SetBotaoHabilitado(L("btnRateioCC"), linha && linha->GetTemRateioCentroCusto());
    // For a billing receipt the method stops here and leaves OrigemCurrent as it was. For the
    // others, moving to a chosen title also makes its line the current origin line.
    if (selecionado && FTransacao->EhRecebimentoFaturamento())
        return;
    if (selecionado)
        if (TConta *c = LinhaDoTitulo(nValor::AsInteger(Celula(FLinhaAtual, "CODIGOTITULO"), L("CODIGOTITULO"))))
            FTransacao->OrigemCurrent = c;
}

// Opens the detail of the chosen title's line and brings back what was changed there. The tests
// are repeated because AtualizarBotoes controls the button alone, not other calls.
void TnFprDPTransacaoTitulo::Detalhamento()
{
    if (FLinhaAtual < 0 || FLinhaAtual >= FCdsTitulos.RecordCount() ||
        nValor::AsInteger(Celula(FLinhaAtual, "SELECIONAR"), L("SELECIONAR")) != 1)
        throw EnException(L("Selecione um título (Enter ou Espaço) para o detalhamento."));
    if (FTransacao->EhRecebimentoFaturamento()) {
        // The received title's unified line: the detail spreads it again.
        TConta *u = FTransacao->ContaUnificadaDoTitulo(nValor::AsString(Celula(FLinhaAtual, "NUMERODCTOCR")).trimmed());
        if (!u)
            throw EnException(L("O título selecionado não tem lançamento na transação."));
        const Decimal antes = u->ValorConta;
        const QDate data = AbrirDetalhamento(*u, tcOrigem, Param(L("pDataOperacao")).GetAsDate());
        Param(L("pDataOperacao")).SetAsDate(data);
        FSoma += u->ValorConta - antes;
        FTransacao->RecalcularTotais();
        NotificarGrades();
        return;
    }
    TConta *c = LinhaDoTitulo(nValor::AsInteger(Celula(FLinhaAtual, "CODIGOTITULO"), L("CODIGOTITULO")));
    if (!c)
        throw EnException(L("O título selecionado não tem lançamento na transação."));
    // The value before the detail is kept so that the sum can be moved by the difference: a line
    // going from 100 to 80 adds -20 to FSoma, with no need to load the titles again. The date
    // returned replaces the dialog's operation date, so the next title starts from it.
    const Decimal antes = c->ValorConta;
    const QDate data = AbrirDetalhamento(*c, tcOrigem, Param(L("pDataOperacao")).GetAsDate());
    Param(L("pDataOperacao")).SetAsDate(data);
    FSoma += c->ValorConta - antes;
    FTransacao->RecalcularTotais();
    NotificarGrades();
}

// Runs the choice of titles for the current transaction, in a window or, when titles were given in
// advance, without one. Both arguments are read at the start and written back at the end. In the
// second case the same search and selection methods are used as in the window, so the same checks
// apply.
void AbrirTitulos(QDate &data, int &gerarUmaPorTitulo)
{
    TTransacao &t = TTransacao::GetInstance();
    auto dp = CriarDMNovoAs<TnFprDPTransacaoTitulo>(L("TnFprDPTransacaoTitulo"));
    if (!dp)
        throw EnException(L("Classe não registrada: TnFprDPTransacaoTitulo"));
    dp->Param(L("pDataOperacao")).SetAsDate(data);
    dp->Param(L("pGerarUmaTransacaoPorTitulo")).SetAsInteger(gerarUmaPorTitulo);
    if (t.ListaTitulosBaixar.isEmpty()) {
        nExibirModal(*dp, 1000, 700);
    } else {
        // The titles given in advance are all chosen, the dialog never shown.
        dp->Configurar();
        QStringList codigos;
        QStringList documentos;
        // Titles of another office are passed over. The rest are split by how they are identified:
        // an empty document means an instalment code, anything else a billing document.
        for (const TListaBaixar &b : t.ListaTitulosBaixar)
            if (b.CodigoEscrit == t.CodigoEscrit) {
                if (b.Documento.isEmpty())
                    codigos << QString::number(b.CodigoTit);
                else
                    documentos << b.Documento;
            }
        // A title given that the search does not offer (settled, cancelled, of no one) is refused by its name: the
        // run would go on without it and fail later for a reason that is not the one.
        QSet<QString> vistos;
        // A title counts as found when the number of chosen titles rose after its search. The set
        // forgives repeats: for "15" given twice the count goes from 0 to 1 and then stays at 1,
        // but the second time 15 is already in the set and no error is raised.
        const auto conferir = [&](int antes, const QString &titulo) {
            if (t.QuantidadeTituloSelecionado() == antes && !vistos.contains(titulo))
                throw EnException(L("O título %1 não está em aberto no escritório %2 (já baixado, cancelado ou "
                                    "inexistente): não há o que baixar.")
                                      .arg(titulo)
                                      .arg(t.CodigoEscrit));
            vistos.insert(titulo);
        };
        dp->Param(L("pTitulo")).Clear();
        // Each title gets a search of its own, so that conferir can tell exactly which one was not
        // found.
        for (const QString &codigo : codigos) {
            const int antes = t.QuantidadeTituloSelecionado();
            dp->Param(L("pTitulo")).SetAsString(codigo);
            dp->Executar();
            dp->SelecionarTodos();
            conferir(antes, codigo);
        }
        // Billing receivables, named by their documents.
        dp->Param(L("pTitulo")).Clear();
        // pTitulo has to be empty from here on, since CarregarFaturamento would prefer it to the
        // document set in each turn.
        for (const QString &documento : documentos) {
            const int antes = t.QuantidadeTituloSelecionado();
            dp->Param(L("pDocumento")).SetAsString(documento);
            dp->Executar();
            dp->SelecionarDocumento(documento);
            conferir(antes, documento);
        }
        // A title given with what to settle of it (a part, interest, fine, discount) gets it through its detail,
        // as the clerk would type it there.
        for (const TListaBaixar &b : t.ListaTitulosBaixar) {
            const QStringList valores = b.Valores();
            if (b.CodigoEscrit != t.CodigoEscrit || valores.isEmpty())
                continue;
            TConta *c = b.Documento.isEmpty() ? dp->LinhaDoTitulo(b.CodigoTit) : t.ContaUnificadaDoTitulo(b.Documento);
            const QString titulo = b.Documento.isEmpty() ? QString::number(b.CodigoTit) : b.Documento;
            if (!c)
                throw EnException(L("O título %1 não está em aberto para esta transação.").arg(titulo));
            // The message is raised again with the title in front, since in a run without a window
            // nothing else would show which of the given titles was refused.
            try {
                DetalharSemJanela(*c, tcOrigem, dp->Param(L("pDataOperacao")).GetAsDate(), valores);
            } catch (const EnException &e) {
                throw EnException(L("Título %1: %2").arg(titulo, e.Message()));
            }
        }
    }
    // An empty or invalid date in the dialog leaves the caller's date as it was.
    data = dp->Param(L("pDataOperacao")).GetAsDate().isValid() ? dp->Param(L("pDataOperacao")).GetAsDate() : data;
    gerarUmaPorTitulo = dp->Param(L("pGerarUmaTransacaoPorTitulo")).GetAsIntegerDef(0);
    // Emptied once used, so that the next call for this transaction opens the window instead of
    // going through the same titles again.
    t.ListaTitulosBaixar.clear();
}

KALVO_REGISTER_CLASS(TnFprDPTransacaoTitulo);
