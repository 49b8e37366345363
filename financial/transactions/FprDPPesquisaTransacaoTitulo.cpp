// The search of transactions by title and the opening of the one chosen in the work area.
#include "financial/transactions/FprDPPesquisaTransacaoTitulo.h"
#include "financial/transactions/FprDPAreaTrabalho.h"
#include "financial/transactions/FprDescricaoAcerto.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Fields.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/CodigoDaLista.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

// Registers the search only for a host that nRamoAtende accepts for 7 or 51; for others it returns
// and the list stays as it was. The action names the class as a string, so a rename has to change
// the string as well.
void TnFprDPPesquisaTransacaoTitulo::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7, 51}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TnFprDPPesquisaTransacaoTitulo"), L("02 Movimentos\\Área de Trabalho\\Transação"),
                          L("Pesquisa de Transações por Título"));
    a->SetVerificaSelecao(PegarVerificaSelecao());
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

QString TnFprDPPesquisaTransacaoTitulo::PegarVerificaSelecao()
{
    return L("CodigoEscrit");
}

// Builds the filters, the two in-memory datasets and the grids that show them. Pesquisar appends
// rows by position, so the order of the AddField calls here has to stay in step with the value
// lists passed to AppendRow there.
void TnFprDPPesquisaTransacaoTitulo::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    // It only reads; the editor it opens writes.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Pesquisa de Transações por Título"));
    p.Add({.Alias = L("pCodigoEscrit"), .Position = 0, .Requerid = true, .Dicionario = L("CodigoEscrit")});
    // The kinds 1, 2 and 3 are the numbers Pesquisar parses from the text. Left empty, the search
    // covers the three of them.
    p.Add({.Alias = L("pTipoTitulo"),
           .Caption = L("Tipo"),
           .Position = 1,
           .Consult = L("TnFprDCTipoTitulo"),
           .ConsultFields = L("TIPOTITULO"),
           .ConsultMultSelect = true,
           .Hint = L("1 Recebimento, 2 Pagamento, 3 Movimentação; F2 para marcar (vazio: todos)")});
    p.Add({.Alias = L("pCodigoTransacao"),
           .Caption = L("Transação"),
           .Position = 2,
           .Dicionario = L("CodigoAcerto"),
           .Consult = L("TnFprDCFprAcerto"),
           .ConsultFields = L("CODIGOACERTO;CODIGOESCRIT=pCodigoEscrit"),
           .Hint = L("Informe a Transação"),
           .CaptionSeparador = L("Transação")});
    p.Add({.Alias = L("pDataAcerto"),
           .Caption = L("Data"),
           .Position = 3,
           .Dicionario = L("DicData"),
           .Hint = L("Informe a Data da Transação")});
    p.Add({.Alias = L("pValorAcerto"),
           .Caption = L("Valor"),
           .Position = 4,
           .Dicionario = L("DicValor"),
           .Hint = L("Informe o Valor Total da Transação")});
    p.Add({.Alias = L("pCodigoPagarCab"),
           .Caption = L("Chave Conta Pagar"),
           .Position = 5,
           .Consult = L("TnFprDCFPRContaPagarCab"),
           .ConsultFields = L("CODIGOPAGARCAB;CODIGOESCRIT=pCodigoEscrit"),
           .CaptionSeparador = L("Pagamento"),
           .Tipo = TnTipoValorParam::Inteiro});
    p.Add({.Alias = L("pCodigoPagar"), .Caption = L("Parcela"), .Position = 6, .Tipo = TnTipoValorParam::Inteiro});
    p.Add({.Alias = L("pDataVctoCP"), .Caption = L("Data Vencimento"), .Position = 7, .Dicionario = L("DicData")});
    p.Add({.Alias = L("pNumeroDctoCr"),
           .Caption = L("Documento"),
           .Position = 8,
           .MaxLength = 15,
           .CaptionSeparador = L("Recebimento")});
    p.Add({.Alias = L("pSerieNS"), .Caption = L("Série Nota"), .Position = 9, .MaxLength = 4});
    p.Add({.Alias = L("pNumeroNS"), .Caption = L("Número Nota"), .Position = 10, .Tipo = TnTipoValorParam::Inteiro});
    p.Add({.Alias = L("pDataVctoCR"), .Caption = L("Data Vencimento"), .Position = 11, .Dicionario = L("DicData")});
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Contas"),
           .Position = 12,
           .Consult = L("nFprDCFPRCONTAMovCaixa"),
           .ConsultFields = L("CODIGOCONTA"),
           .ConsultMultSelect = true,
           .Hint = L("Contas caixa: códigos e intervalos, 1,3;5-9"),
           .CaptionSeparador = L("Movimentação")});
    // Not shown to the user. AbrirTransacao fills these three with the chosen transaction just
    // before it hands this module to the work area, so their aliases must match the ones used
    // there.
    for (const char *oculto : {"pCodigoAcerto", "pFinalidadeAcerto", "pDataOper"})
        p.Add({.Alias = L(oculto), .ParType = npqptHidden});

    // One row per title found, or per transaction for movements. Nine fields, in the order in
    // which Pesquisar writes its values.
    TnClientDataSet &m = FCdsMaster;
    m.AddField(L("Tipo"), TnFieldType::Integer)->SetDisplayLabel(L("Tipo"));
    m.AddField(L("DescrTipo"), TnFieldType::String, 15)->SetDisplayLabel(L("Tipo"));
    m.AddField(L("Documento"), TnFieldType::String, 20)->SetDisplayLabel(L("Documento"));
    m.AddField(L("Parcela"), TnFieldType::String, 20)->SetDisplayLabel(L("Parcela"));
    m.AddField(L("Valor"), TnFieldType::Decimal, 0, 18, 2)->SetDisplayLabel(L("Valor"));
    m.AddField(L("Vencimento"), TnFieldType::Date)->SetDisplayLabel(L("Vencimento"));
    m.AddField(L("Situacao"), TnFieldType::String, 20)->SetDisplayLabel(L("Situação"));
    m.AddField(L("CodigoPessoaFin"), TnFieldType::Integer)->SetDisplayLabel(L("Cliente/Fornecedor"));
    m.AddField(L("Nome"), TnFieldType::String, 100)->SetDisplayLabel(L("Nome / Razão Social"));
    m.CreateDataSet();
    // The transactions of one title at a time, refilled by MostrarTransacoes from FTransacoes,
    // which holds those of the whole search.
    TnClientDataSet &d = FCdsDetail;
    d.AddField(L("CodigoAcerto"), TnFieldType::Integer)->SetDisplayLabel(L("Transação"));
    d.AddField(L("DataAcerto"), TnFieldType::Date)->SetDisplayLabel(L("Data"));
    d.AddField(L("TipoOperacao"), TnFieldType::String, 30)->SetDisplayLabel(L("Tipo Operação"));
    d.AddField(L("ValorAcerto"), TnFieldType::Decimal, 0, 18, 2)->SetDisplayLabel(L("Valor"));
    d.CreateDataSet();
    AdicionarGrade({.Nome = L("grdTitulos"),
                    .Caption = L("Títulos"),
                    .DataSet = &FCdsMaster,
                    .Pagina = L("Transações"),
                    .Colunas = {L("DescrTipo"), L("Documento"), L("Parcela"), L("Valor"), L("Vencimento"),
                                L("Situacao"), L("CodigoPessoaFin"), L("Nome")},
                    // The transactions follow once the grid has moved (reading the grids again while it moves
                    // would pull its rows from under it).
                    .OnLinhaAtual = [this](int linha) {
                        // The module is the timer's context, so Qt drops the call if the module is
                        // destroyed before the event loop reaches it. The row is captured by value
                        // because the handler has returned by then.
                        QTimer::singleShot(0, this, [this, linha] { MostrarTransacoes(linha); });
                    }});
    AdicionarGrade({.Nome = L("grdTransacoes"),
                    .Caption = L("Transações"),
                    .DataSet = &FCdsDetail,
                    .Pagina = L("Transações"),
                    .OnEscolher = [this](int linha) { Selecionar(linha); },
                    .OnLinhaAtual = [this](int linha) { FLinhaTransacao = linha; }});
    // The button has no row of its own, so it uses FLinhaTransacao, which the grid's OnLinhaAtual
    // keeps up to date and MostrarTransacoes sets back to 0. A double click passes its row
    // directly.
    AdicionarBotao({.Nome = L("btnSelecionar"),
                    .Caption = L("Selecionar"),
                    .Hint = L("Abrir a transação selecionada"),
                    .Atalho = L("Ctrl+Return"),
                    .OnClick = [this] { Selecionar(FLinhaTransacao); }});
}

void TnFprDPPesquisaTransacaoTitulo::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    nCodigoDaLista::Checar(npqPowerParam(), L("pCodigoPagarCab"));
}

// Takes one of two paths. A transaction code above 0 is looked up by office and code alone, the
// other filters being ignored, and opened at once. Without a code, Pesquisar fills the grids.
void TnFprDPPesquisaTransacaoTitulo::Executar()
{
    TnDMPowerParamTab::Executar();
    const int codigo = Param(L("pCodigoTransacao")).GetAsIntegerDef(0);
    if (codigo > 0) {
        const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
        // Two columns are asked for in one call, so the result is read as a list in that order: 0
        // is the finalidade, 1 the date. A null result means the office has no such transaction,
        // and the error is tied to the code field.
        const QVariant v = nDMSQLDataSet::PegarValorCampo(L("FPRACERTO"), L("FINALIDADEACERTO, DATAACERTO"),
                                                          L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, codigo});
        if (nValor::IsNull(v))
            throw EnField(L("pCodigoTransacao"), TFprMensagens::TransacaoNaoLocalizada());
        const QVariantList l = v.toList();
        // A transaction recorded without a finalidade is opened as 1.
        AbrirTransacao(codigo, nValor::IsNull(l.value(0)) ? 1 : nValor::AsInteger(l.value(0), L("FINALIDADEACERTO")),
                       nValor::AsDate(l.value(1), L("DATAACERTO")));
        // The search is skipped, so the grids keep whatever an earlier run left in them.
        return;
    }
    Pesquisar();
}

namespace
{

// Turns a situation code into text. The two code sets differ: for kind 1 any code except 1 and 2
// reads "Total", while the other set knows 2 to 5 and reads the rest as "Aberto". So code 3 is
// "Total" with tipo 1 and "Quitado" with tipo 2. Instalments of the financial module are passed as
// 2 even when they are receivables.
QString Situacao(int tipo, int codigo)
{
    if (tipo == 1)
        return codigo == 1 ? L("Aberto") : codigo == 2 ? L("Parcial") : L("Total");
    switch (codigo) {
    case 2:
        return L("Parcial");
    case 3:
        return L("Quitado");
    case 4:
        return L("Negociado");
    case 5:
        return L("Cancelado");
    default:
        return L("Aberto");
    }
}

QString DescricaoTipo(int tipo)
{
    return tipo == 1 ? L("Recebimento") : tipo == 2 ? L("Pagamento") : L("Movimentação");
}

} // namespace

// Builds one query per source of titles, runs them in turn and folds the rows into title rows
// (FCdsMaster) and a flat list of transactions (FTransacoes). The folding compares each row only
// with the one before it, so it depends on each query's ordering. Ends by showing the transactions
// of the first title.
void TnFprDPPesquisaTransacaoTitulo::Pesquisar()
{
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    QList<int> tipos;
    // Typed with ";" or ticked in the list of kinds, which writes them with ",".
    static const QRegularExpression separador(L("[,;]"));
    // Empty pieces are skipped and repeats dropped: "3;1;3" gives 1 and 3. Anything that is not a
    // number from 1 to 3 stops the search here, before the datasets are emptied, so the previous
    // result stays on screen.
    for (const QString &t : Param(L("pTipoTitulo")).GetAsString().split(separador, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        if (!ok || v < 1 || v > 3)
            throw EnField(L("pTipoTitulo"), L("Tipo inválido: %1 (1 Recebimento, 2 Pagamento, 3 Movimentação)").arg(t));
        if (!tipos.contains(v))
            tipos << v;
    }
    if (tipos.isEmpty())
        tipos = {1, 2, 3};
    std::sort(tipos.begin(), tipos.end());
    const QDate data = Param(L("pDataAcerto")).GetAsDate();
    // Kept as text to tell an empty filter from a zero: typing 0 searches for transactions of
    // value 0, leaving it blank does not filter.
    const QString valor = Param(L("pValorAcerto")).GetAsString().trimmed();

    FCdsMaster.EmptyDataSet();
    FCdsDetail.EmptyDataSet();
    FTransacoes.clear();
    // No title is shown now. Without this reset, MostrarTransacoes(0) at the end would take row 0
    // of the new search for the one already shown and leave the transactions grid empty.
    FLinhaTitulo = -1;

    // The parts of one query. colunas and juncoes are placed inside the common select, condicoes
    // and ordem are appended after the common filters. params must follow the order of the
    // question marks in condicoes.
    struct Consulta {
        int tipo;
        QString colunas, juncoes, condicoes, ordem;
        QVariantList params;
        // Instalments of the financial module's titles: a title row per header and instalment, with the
        // instalments' situations.
        bool parcelas = false;
    };
    QList<Consulta> consultas;
    if (tipos.contains(1)) {
        // Billing receivables. The five common columns come first, so in "order by 6, 1" the 6 is
        // DOCUMENTO and the 1 is the transaction code. This brings the transactions of one
        // document together, which the folding below needs; a column added before DOCUMENTO would
        // shift the numbers.
        Consulta cr{1,
                    L(", AR.NUMERODCTOCR as DOCUMENTO, CR.VALORCR as VALOR, CR.DATAVCTOCR as VENCTO, CR.STATUSCR as "
                      "SITUACAO, CR.CODIGOCLIENTE as PESSOA, PF.NOME "),
                    L("join FPRACERTOCXFINCR AR on AR.CODIGOESCRIT = AC.CODIGOESCRIT and AR.CODIGOACERTO = "
                      "AC.CODIGOACERTO join CONTARECEBER CR on CR.CODIGOESCRIT = AC.CODIGOESCRIT and CR.NUMERODCTOCR = "
                      "AR.NUMERODCTOCR join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CR.CODIGOCLIENTE "),
                    {},
                    L(" order by 6, 1"),
                    {}};
        // Invoices settled directly. The document is the series followed by the number, so series
        // A and number 12 show as "A12". An invoice has no due date here, so its issue date fills
        // that column. The constant 0 only keeps the column list equal to that of the receivables.
        Consulta nf{1,
                    L(", AR.SERIENS || cast(AR.NUMERONS as varchar(20)) as DOCUMENTO, CR.VALORBRUTO as VALOR, "
                      "CR.DATAEMISSAONS as VENCTO, 0 as SITUACAO, CR.CODIGOCLIENTE as PESSOA, PF.NOME "),
                    L("join FPRACERTOCXFINSERVICONOTA AR on AR.CODIGOESCRIT = AC.CODIGOESCRIT and AR.CODIGOACERTO = "
                      "AC.CODIGOACERTO join SERVICONOTA CR on CR.CODIGOESCRIT = AC.CODIGOESCRIT and CR.SERIENS = "
                      "AR.SERIENS and CR.NUMERONS = AR.NUMERONS join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = "
                      "CR.CODIGOCLIENTE "),
                    {},
                    L(" order by 6, 1"),
                    {}};
        const QString documento = Param(L("pNumeroDctoCr")).GetAsString().trimmed();
        const QString serie = Param(L("pSerieNS")).GetAsString().trimmed();
        const int numero = Param(L("pNumeroNS")).GetAsIntegerDef(0);
        const QDate vencto = Param(L("pDataVctoCR")).GetAsDate();
        if (!documento.isEmpty()) {
            cr.condicoes += L(" and AR.NUMERODCTOCR = ?");
            cr.params << documento;
        }
        // The series and number apply to both queries but to different tables: the receivable is
        // matched by the invoice recorded on it, the invoice by its own link to the transaction.
        // Text and parameter are added together so that the two lists stay aligned.
        if (!serie.isEmpty()) {
            cr.condicoes += L(" and CR.SERIENS = ?");
            cr.params << serie;
            nf.condicoes += L(" and AR.SERIENS = ?");
            nf.params << serie;
        }
        if (numero > 0) {
            cr.condicoes += L(" and CR.NUMERONS = ?");
            cr.params << numero;
            nf.condicoes += L(" and AR.NUMERONS = ?");
            nf.params << numero;
        }
        // The due date filter is compared with the issue date for invoices, the same date their
        // row shows as due.
        if (vencto.isValid()) {
            cr.condicoes += L(" and CR.DATAVCTOCR = ?");
            cr.params << vencto;
            nf.condicoes += L(" and CR.DATAEMISSAONS = ?");
            nf.params << vencto;
        }
        // The receivables of the financial module, received by transactions of their own.
        Consulta fr{1,
                    L(", AX.CODIGORECEBERCAB as DOCUMENTO, RE.CODIGORECEBER as CODIGOPARCELA, RE.PARCELAREC as "
                      "PARCELA, CA.PARCELASCAB, RE.VALORREC as VALOR, RE.DATAVENCIMENTOREC as VENCTO, RE.SITUACAOREC "
                      "as SITUACAO, CA.CODIGOPESSOAFIN as PESSOA, PF.NOME "),
                    L("join FPRACERTOCX AX on AX.CODIGOESCRIT = AC.CODIGOESCRIT and AX.CODIGOACERTO = AC.CODIGOACERTO "
                      "join FPRCONTARECEBER RE on RE.CODIGOESCRIT = AC.CODIGOESCRIT and RE.CODIGORECEBERCAB = "
                      "AX.CODIGORECEBERCAB and RE.CODIGORECEBER = AX.CODIGORECEBER join FPRCONTARECEBERCAB CA on "
                      "CA.CODIGOESCRIT = AC.CODIGOESCRIT and CA.CODIGORECEBERCAB = AX.CODIGORECEBERCAB join "
                      "PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CA.CODIGOPESSOAFIN "),
                    L(" and AC.FINALIDADEACERTO = 1"),
                    L(" order by 6, 7, 1"),
                    {},
                    true};
        // The typed document is compared with DOCUMENTOREC, whereas the grid shows the header code
        // CODIGORECEBERCAB for these titles, so the two may differ in a row found.
        if (!documento.isEmpty()) {
            fr.condicoes += L(" and RE.DOCUMENTOREC = ?");
            fr.params << documento;
        }
        if (vencto.isValid()) {
            fr.condicoes += L(" and RE.DATAVENCIMENTOREC = ?");
            fr.params << vencto;
        }
        // An invoice has no receivable document: a document typed leaves the invoices out; the financial
        // module's receivables have no invoice, so a series or number leaves them out.
        consultas << cr;
        if (documento.isEmpty())
            consultas << nf;
        if (serie.isEmpty() && numero <= 0)
            consultas << fr;
    }
    if (tipos.contains(2)) {
        // Payable instalments. Column 6 is the header and 7 the instalment code, so "order by 6,
        // 7, 1" keeps the transactions of one instalment next to each other, and the instalments
        // of one header after one another.
        Consulta cp{2,
                    L(", AP.CODIGOPAGARCAB as DOCUMENTO, PA.CODIGOPAGAR as CODIGOPARCELA, PA.PARCELAPAG as PARCELA, "
                      "CA.PARCELASCAB, PA.VALORPAG as VALOR, PA.DATAVENCIMENTOPAG as VENCTO, PA.SITUACAOPAG as "
                      "SITUACAO, CA.CODIGOPESSOAFIN as "
                      "PESSOA, PF.NOME "),
                    L("join FPRACERTOCP AP on AP.CODIGOESCRIT = AC.CODIGOESCRIT and AP.CODIGOACERTO = AC.CODIGOACERTO "
                      "join FPRCONTAPAGAR PA on PA.CODIGOESCRIT = AC.CODIGOESCRIT and PA.CODIGOPAGARCAB = "
                      "AP.CODIGOPAGARCAB and PA.CODIGOPAGAR = AP.CODIGOPAGAR join FPRCONTAPAGARCAB CA on "
                      "CA.CODIGOESCRIT = AC.CODIGOESCRIT and CA.CODIGOPAGARCAB = AP.CODIGOPAGARCAB join "
                      "PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CA.CODIGOPESSOAFIN "),
                    {},
                    L(" order by 6, 7, 1"),
                    {},
                    true};
        if (const int cab = Param(L("pCodigoPagarCab")).GetAsIntegerDef(0); cab > 0) {
            cp.condicoes += L(" and AP.CODIGOPAGARCAB = ?");
            cp.params << cab;
        }
        // Compares the instalment's code, CODIGOPAGAR. The number shown in the grid comes from
        // PARCELAPAG and is not what is filtered here.
        if (const int parcela = Param(L("pCodigoPagar")).GetAsIntegerDef(0); parcela > 0) {
            cp.condicoes += L(" and PA.CODIGOPAGAR = ?");
            cp.params << parcela;
        }
        if (const QDate vencto = Param(L("pDataVctoCP")).GetAsDate(); vencto.isValid()) {
            cp.condicoes += L(" and PA.DATAVENCIMENTOPAG = ?");
            cp.params << vencto;
        }
        consultas << cp;
    }
    if (tipos.contains(3)) {
        // Movements have no title, so no columns are added and the only order is by transaction.
        // params starts with the 3 that answers the question mark already in condicoes; the
        // account parameters have to come after it.
        Consulta mv{3,
                    QString(),
                    L("join FPRACERTOCX AX on AX.CODIGOESCRIT = AC.CODIGOESCRIT and AX.CODIGOACERTO = AC.CODIGOACERTO "
                      "join FPRCAIXA CX on CX.CODIGOESCRIT = AC.CODIGOESCRIT and CX.CODIGOCAIXA = AX.CODIGOCAIXA "),
                    L(" and AC.FINALIDADEACERTO = ?"),
                    L(" order by 1"),
                    {3}};
        if (const QString contas = Param(L("pCodigoConta")).GetAsString(); !contas.trimmed().isEmpty()) {
            // The typed codes and ranges, such as 1,3;5-9, become a condition with its own
            // parameters, and both are appended in the same step.
            const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("CX.CODIGOCONTA"), contas);
            mv.condicoes += L(" and ") + c.sql;
            mv.params << c.params;
        }
        consultas << mv;
    }

    for (const Consulta &c : consultas) {
        // The distinct folds repeated joins: a movement that touched several cash entries comes
        // back once, because no column of those entries is selected. The inner joins leave out
        // transactions without a title of the kind being searched.
        QString sql = L("select distinct AC.CODIGOACERTO, AC.DATAACERTO, AC.TIPOACERTO, AC.FINALIDADEACERTO, "
                        "AC.VALORACERTO %1 from FPRACERTO AC %2 where AC.CODIGOESCRIT = ?")
                          .arg(c.colunas, c.juncoes);
        // Parameters are positional: the office first, then the date and value when given, then
        // the query's own. The SQL text is appended in the same order; changing one without the
        // other would bind values to the wrong conditions.
        QVariantList params{escrit};
        if (data.isValid()) {
            sql += L(" and AC.DATAACERTO = ?");
            params << data;
        }
        if (!valor.isEmpty()) {
            sql += L(" and AC.VALORACERTO = ?");
            params << QVariant::fromValue(Param(L("pValorAcerto")).GetAsDecimal());
        }
        sql += c.condicoes + c.ordem;
        params << c.params;
        auto q = Nutildb::AbrirSQL(sql, params);
        // Both are reset for each query, so the first title of one source is not merged with the
        // last title of the previous one when their documents happen to be equal.
        QString anterior;
        bool primeiro = true;
        const auto campo = [&](const char *nome) { return q->FieldByName(L(nome))->Value(); };
        // Nulls read as 0, which covers situations, instalment numbers and codes left blank in the
        // database.
        const auto inteiro = [&](const char *nome) {
            const QVariant v = campo(nome);
            return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L(nome));
        };
        for (q->First(); !q->Eof(); q->Next()) {
            Transacao t;
            t.Tipo = c.tipo;
            t.CodigoAcerto = inteiro("CODIGOACERTO");
            t.DataAcerto = nValor::AsDate(campo("DATAACERTO"), L("DATAACERTO"));
            t.TipoAcerto = inteiro("TIPOACERTO");
            t.FinalidadeAcerto = inteiro("FINALIDADEACERTO");
            t.ValorAcerto = campo("VALORACERTO");
            QString chave;
            // A movement is its own title: each transaction gets a row with its own value and
            // date, and the document, instalment, situation and person stay null.
            if (c.tipo == 3) {
                chave = QString::number(t.CodigoAcerto);
                FCdsMaster.AppendRow({3, DescricaoTipo(3), QVariant(), QVariant(), t.ValorAcerto, t.DataAcerto,
                                      QVariant(), QVariant(), QVariant()});
            } else {
                t.Documento = q->FieldByName(L("DOCUMENTO"))->AsString().trimmed();
                // The key that decides when a new title starts. Instalments include their code, so
                // header 100 gives "100/1" and "100/2" as two rows; other titles use the document
                // alone.
                chave = c.parcelas ? t.Documento + u'/' + QString::number(inteiro("CODIGOPARCELA")) : t.Documento;
                // The first row is tested separately because a blank document gives an empty key,
                // which would equal the initial empty anterior and leave its transactions without
                // a title row.
                if (primeiro || chave != anterior) {
                    // Instalment 2 of 5 shows as "2/5". Billing titles carry no instalment columns
                    // in their query and show "1/1".
                    const QString parcela =
                        c.parcelas ? L("%1/%2").arg(inteiro("PARCELA")).arg(inteiro("PARCELASCAB")) : L("1/1");
                    // Invoices are recognised by their joined table and tested first: their
                    // constant 0 would otherwise read "Total". Instalments use the financial
                    // module's codes even for receivables, so 2 is passed instead of c.tipo.
                    const QString situacao = c.juncoes.contains(L("SERVICONOTA")) ? L("Quitado")
                                             : c.parcelas                         ? Situacao(2, inteiro("SITUACAO"))
                                                          : Situacao(c.tipo, inteiro("SITUACAO"));
                    FCdsMaster.AppendRow({c.tipo, DescricaoTipo(c.tipo), t.Documento, parcela, campo("VALOR"),
                                          campo("VENCTO"), situacao, inteiro("PESSOA"), campo("NOME")});
                }
            }
            // The transactions of a title are those of its row (the key the row was made with).
            t.Documento = QString::number(FCdsMaster.RecordCount() - 1);
            // Documento now holds the row number, not the document. With rows (100/1, transaction
            // 7), (100/1, 9) and (100/2, 9), two title rows are made and the list holds keys "0",
            // "0" and "1", so transaction 9 is listed under both instalments.
            FTransacoes << t;
            anterior = chave;
            primeiro = false;
        }
    }
    NotificarGrades();
    // With nothing found, -1 equals the reset FLinhaTitulo, so the call returns at once and the
    // transactions stay empty.
    MostrarTransacoes(FCdsMaster.RecordCount() > 0 ? 0 : -1);
}

// Refills the transactions grid with those whose key is the given title row; -1 just empties it. A
// call for the row already shown does nothing, so a repeated notification from the titles grid
// neither reloads the rows nor moves the chosen transaction back to the first.
void TnFprDPPesquisaTransacaoTitulo::MostrarTransacoes(int linhaTitulo)
{
    if (linhaTitulo == FLinhaTitulo)
        return;
    FLinhaTitulo = linhaTitulo;
    FLinhaTransacao = 0;
    FCdsDetail.EmptyDataSet();
    const QString chave = QString::number(linhaTitulo);
    for (const Transacao &t : std::as_const(FTransacoes))
        if (linhaTitulo >= 0 && t.Documento == chave)
            FCdsDetail.AppendRow(
                {t.CodigoAcerto, t.DataAcerto, nFprDescricaoAcerto::TipoAcerto(t.TipoAcerto), t.ValorAcerto});
    NotificarGrades();
}

// Finds the chosen transaction by counting the entries of the current title, in the same list
// order in which MostrarTransacoes wrote them; a change of filter or order in one must be made in
// both. With keys "0", "0", "1" and title 0, row 1 is the second entry. A row outside the title
// matches nothing and ends in the exception.
void TnFprDPPesquisaTransacaoTitulo::Selecionar(int linha)
{
    const QString chave = QString::number(FLinhaTitulo);
    int n = 0;
    // The count advances only for entries of this title, because n++ is evaluated after the key
    // has matched.
    for (const Transacao &t : std::as_const(FTransacoes))
        if (t.Documento == chave && n++ == linha) {
            // The kind of the title row goes on as the finalidade, so a transaction reached
            // through a payable is opened with 2.
            const QVariant tipo = FCdsMaster.ValueAt(FLinhaTitulo, FCdsMaster.FieldIndex(L("Tipo")));
            AbrirTransacao(t.CodigoAcerto, nValor::AsInteger(tipo, L("Tipo")), t.DataAcerto);
            return;
        }
    throw EnException(L("Escolha uma transação do título."));
}

// Both ways of choosing a transaction end here. The hidden parameters are set first because the
// work area receives this module itself, not the three values.
void TnFprDPPesquisaTransacaoTitulo::AbrirTransacao(int codigo, int finalidade, const QDate &data)
{
    Param(L("pCodigoAcerto")).SetAsInteger(codigo);
    Param(L("pFinalidadeAcerto")).SetAsInteger(finalidade);
    Param(L("pDataOper")).SetAsDate(data);
    // The work area open in this session (the framework hands out its one instance) opens the editor.
    TnComponent *obj = CriarDM(L("TnFprDPAreaTrabalho"));
    auto *area = dynamic_cast<TnFprDPAreaTrabalho *>(obj);
    if (!area) {
        DestruirDM(obj);
        throw EnException(L("Classe não registrada: TnFprDPAreaTrabalho"));
    }
    // The module obtained from CriarDM is given back on each way out: wrong class, failure and
    // success. The failure is then rethrown unchanged for the caller to report.
    try {
        area->CriarDetalheTransacaoAutoEditar(*this);
    } catch (...) {
        DestruirDM(obj);
        throw;
    }
    DestruirDM(obj);
}

KALVO_REGISTER_CLASS(TnFprDPPesquisaTransacaoTitulo);
