// Service invoices: fields, the form's totals, tax grid, due date and buttons, the totals that follow the items, and
// the browses.
#include "billing/model/KalvoDMServicoNota.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/LancamentoContabil.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/users/Users.h"

#include <QMetaObject>

namespace
{

const QString kChave = QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS");
const QString kMascaraMoeda = QStringLiteral("#,##0.00");
const QString kMascaraAliquota4 = QStringLiteral("#,##0.0000");

// The taxes in the order of the form's grid: base, rate and value columns, and the tax's name in hints.
struct TnImpostoNota {
    const char *sigla;
    const char *base;
    const char *aliq;
    const char *valor;
    const char *nomeAliq; // label of the rate
};
const TnImpostoNota kImpostos[] = {
    {"IRRF", "BASEIRRF", "ALIQIRRF", "VALORIRRF", "Alíquota IRRF"},
    {"CSLL", "BASECSLL", "ALIQCSLL", "VALORCSLL", "Alíquota CSLL"},
    {"PIS", "BASEPIS", "ALIQPIS", "VALORPIS", "Alíquota PIS"},
    {"COFINS", "BASECOFINS", "ALIQCOFINS", "VALORCOFINS", "Alíquota Cofins"},
    {"ISS", "BASEISS", "ALIQISS", "VALORISS", "Alíquota ISS"},
    {"INSS", "BASEINSS", "ALIQINSS", "VALORINSS", "Alíquota INSS"},
    {"ISS Retido", "BASEISSRETIDO", "ALIQISSRETIDO", "VALORISSRETIDO", "Alíquota ISS Retido"},
};

// The withheld taxes that leave the net value (the ISS that is not withheld stays in it).
const char *const kRetidos[] = {"VALORIRRF", "VALORINSS", "VALORCSLL", "VALORPIS", "VALORCOFINS", "VALORISSRETIDO"};

TnCampoRecurso &Moeda(TnCampoRecurso &c, const QString &label, const QString &hint)
{
    c.Label(label).Formato(kMascaraMoeda).Padrao(QStringLiteral("0"));
    c.Definicao.Hint = hint;
    c.Definicao.MaxLength = 16;
    return c;
}

// The field definitions the entity and the invoice browse share. `tipar`: the
// browse has no table and names the types.
void DeclararCampos(TnRecursoDM &r, bool tipar, const QStringList &somente = {})
{
    auto quer = [&](const char *n) { return somente.isEmpty() || somente.contains(L(n)); };
    auto tipo = [&](TnCampoRecurso &c, TnFieldType t, int size = 0, int precision = 0) -> TnCampoRecurso & {
        if (tipar)
            c.Tipagem(t, size, precision);
        return c;
    };
    if (quer("CODIGOESCRIT"))
        tipo(r.Campo(L("CODIGOESCRIT")), TnFieldType::SmallInt)
            .Label(L("Escritório"))
            .Requerido()
            .Dicionario(L("CODIGOESCRIT"))
            .Lookup(L("TnMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
    if (quer("SERIENS")) {
        TnCampoRecurso &c =
            tipo(r.Campo(L("SERIENS")), TnFieldType::String, 4).Label(L("Série")).Requerido().Dicionario(L("SERIENS"));
        c.Definicao.CharCase = ecUpperCase;
    }
    if (quer("NUMERONS")) {
        TnCampoRecurso &c = tipo(r.Campo(L("NUMERONS")), TnFieldType::Integer)
                                .Label(L("Número"))
                                .Requerido()
                                .Dicionario(L("NUMERONS"))
                                .Faixa(1, 999999999);
        if (!tipar)
            c.AutoIncrementar();
    }
    if (quer("CODIGOCLIENTE"))
        tipo(r.Campo(L("CODIGOCLIENTE")), TnFieldType::Integer)
            .Label(L("Cliente"))
            .Requerido()
            .Dicionario(L("CODIGOCLIENTE"))
            .Lookup(L("KalvoDCCliente"), L("CODIGOCLIENTE"), L("RAZAOSOCIALCLIENTE"))
            .Faixa(1, 999999999);
    if (quer("DATAEMISSAONS")) {
        TnCampoRecurso &c = tipo(r.Campo(L("DATAEMISSAONS")), TnFieldType::Date)
                                .Label(L("Data Emissão"))
                                .Requerido()
                                .Controle(ntcActData);
        c.Definicao.Hint = L("Data de emissão da nota de serviço");
    }
    if (quer("DATABASENS")) {
        TnCampoRecurso &c = tipo(r.Campo(L("DATABASENS")), TnFieldType::Date)
                                .Label(L("Data Base"))
                                .Requerido()
                                .Controle(ntcActData)
                                .Oculto();
        c.Definicao.Hint = L("Data de base da nota de serviço");
    }
    if (quer("VISTAPRAZO")) {
        TnCampoRecurso &c = tipo(r.Campo(L("VISTAPRAZO")), TnFieldType::SmallInt)
                                .Label(L("Forma Pagamento"))
                                .Requerido()
                                .Combo({L("Vista=1"), L("Prazo=2")})
                                .Padrao(L("1"));
        c.Definicao.Hint = L("Forma de pagamento da nota de serviço (à vista ou à prazo)");
    }
    if (quer("CODIGOCAIXACONTA"))
        tipo(r.Campo(L("CODIGOCAIXACONTA")), TnFieldType::SmallInt)
            .Label(L("Conta"))
            .Dicionario(L("CODIGOCAIXACONTA"))
            .Lookup(L("KalvoDCCaixaConta"), L("CODIGOCAIXACONTA"), L("DESCRCAIXACONTA"));
    const struct {
        const char *nome, *label, *hint;
    } valores[] = {{"VALORBRUTO", "Valor Bruto", "Valor bruto da nota de serviço"},
                   {"VALORSERVICO", "Valor Serviço", "Valor do serviço da nota de serviço"},
                   {"VALORBONIF", "Valor Bonificação", "Valor da bonificação da nota de serviço"},
                   {"VALORLIQUIDO", "Valor Líquido", "Valor líquido da nota de serviço"}};
    for (const auto &v : valores)
        if (quer(v.nome))
            Moeda(tipo(r.Campo(L(v.nome)), TnFieldType::Decimal, 2, 18), L(v.label), L(v.hint)).Requerido();
    if (quer("CANCELADANS")) {
        TnCampoRecurso &c = tipo(r.Campo(L("CANCELADANS")), TnFieldType::FixedChar, 1)
                                .Label(L("Nota Cancelada"))
                                .Requerido()
                                .Combo({L("Sim=1"), L("Não=0")})
                                .Padrao(L("'0'"));
        c.Definicao.Hint = L("Informe se a nota de serviço foi cancelada");
    }
    if (quer("IMPRESSANS")) {
        TnCampoRecurso &c = tipo(r.Campo(L("IMPRESSANS")), TnFieldType::FixedChar, 1)
                                .Label(L("Nota Impressa"))
                                .Requerido()
                                .Combo({L("Sim=1"), L("Não=0")})
                                .Padrao(L("'0'"));
        c.Definicao.Hint = L("Informa se a nota fiscal foi impressa");
    }
    if (quer("OBSERVNOTA")) {
        TnCampoRecurso &c = tipo(r.Campo(L("OBSERVNOTA")), TnFieldType::String, 800).Label(L("Observação"));
        c.Definicao.Hint = L("Inserir observações na nota de serviço");
    }
    if (quer("PERIODONOTA")) {
        TnCampoRecurso &c = tipo(r.Campo(L("PERIODONOTA")), TnFieldType::String, 20).Label(L("Período Nota"));
        c.Definicao.Hint = L("Período correspondente a nota de serviço");
    }
    for (const TnImpostoNota &i : kImpostos)
        if (quer(i.base))
            Moeda(tipo(r.Campo(L(i.base)), TnFieldType::Decimal, 2, 18), L("Base ") + L(i.sigla),
                  L("Valor para base de cálculo do %1 na nota de serviço").arg(L(i.sigla)))
                .Requerido();
    for (const TnImpostoNota &i : kImpostos)
        if (quer(i.valor))
            Moeda(tipo(r.Campo(L(i.valor)), TnFieldType::Decimal, 2, 18), L("Valor ") + L(i.sigla),
                  L("Valor do %1 da nota de serviço").arg(L(i.sigla)))
                .Requerido();
    if (quer("CODIGOUSUARIO")) {
        TnCampoRecurso &c = tipo(r.Campo(L("CODIGOUSUARIO")), TnFieldType::SmallInt)
                                .Label(L("Usuário"))
                                .Requerido()
                                .Dicionario(L("CODIGOUSUARIO"))
                                .Oculto();
        c.Definicao.Enabled = false;
        c.Definicao.Importar = false;
    }
    if (quer("DATAHORALCTO")) {
        TnCampoRecurso &c =
            tipo(r.Campo(L("DATAHORALCTO")), TnFieldType::DateTime).Label(L("Lançamento")).Requerido().Oculto();
        c.Definicao.Enabled = false;
        c.Definicao.Importar = false;
    }
    if (quer("ORIGEMDADO"))
        tipo(r.Campo(L("ORIGEMDADO")), TnFieldType::SmallInt)
            .Label(L("Origem"))
            .Requerido()
            .Dicionario(L("ORIGEMDADO"))
            .Combo({L("Gerado=1"), L("Digitado=2"), L("Importado=3")});
    for (const TnImpostoNota &i : kImpostos) {
        if (!quer(i.aliq))
            continue;
        const bool quatro = QByteArray(i.aliq).startsWith("ALIQISS");
        TnCampoRecurso &c = tipo(r.Campo(L(i.aliq)), TnFieldType::Decimal, quatro ? 4 : 2, 18)
                                .Label(L(i.nomeAliq))
                                .Requerido()
                                .Formato(quatro ? kMascaraAliquota4 : kMascaraMoeda)
                                .Padrao(L("0"));
        c.Definicao.Hint = L("Alíquota do ") + L(i.sigla);
        c.Definicao.MaxLength = 7;
    }
}

// "Lançado por <user> em dd/MM/yyyy hh:mm:ss".
QString FormatarNomeDataCadastro(const QVariant &usuario, const QVariant &quando)
{
    if (nValor::IsNull(usuario) && nValor::IsNull(quando))
        return QString();
    QString nome;
    if (!nValor::IsNull(usuario)) {
        const int codigo = nValor::AsInteger(usuario, L("CODIGOUSUARIO"));
        const auto u = nUsuarios().PegarUsuario(codigo);
        nome = u ? (u->nome.trimmed().isEmpty() ? u->login : u->nome) : QString::number(codigo);
    }
    QString texto = L("Lançado por ") + (nome.isEmpty() ? L("?") : nome);
    if (!nValor::IsNull(quando))
        texto += L(" em ") + nValor::AsDateTime(quando, L("DATAHORALCTO")).toString(L("dd/MM/yyyy hh:mm:ss"));
    return texto;
}

int QtdParcelas(int escrit, const QString &serie, int numero, TnDMConexao *con)
{
    if (!TnSchema::Instance().Find(L("CONTARECEBER")))
        return 0;
    return nDMSQLDataSet::PegarQtdRegistro(L("CONTARECEBER"), QString(),
                                           L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                                           {escrit, serie, numero}, con);
}

} // namespace

// ---------------------------------------------------------------- shared routines

QString FormatarValorNota(const Decimal &valor)
{
    QString s = valor.ToString(2);
    const bool negativo = s.startsWith(QLatin1Char('-'));
    if (negativo)
        s.remove(0, 1);
    const int ponto = s.indexOf(QLatin1Char('.'));
    QString inteiro = s.left(ponto);
    const QString fracao = s.mid(ponto + 1);
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return (negativo ? L("-") : QString()) + inteiro + QLatin1Char(',') + fracao;
}

void RecalcularTotaisServicoNota(int codigoEscrit, const QString &serieNS, int numeroNS, TnDMConexao *con)
{
    const QVariantList chave = {codigoEscrit, serieNS, numeroNS};
    const QString condicao = L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?");
    QStringList retidos;
    for (const char *c : kRetidos)
        retidos << L(c);
    const QVariant nota = nDMSQLDataSet::PegarValorCampo(L("SERVICONOTA"), retidos.join(L(", ")), condicao, chave, con);
    if (nValor::IsNull(nota))
        return;

    // An item's service of a type below 1 (discount, credit of the previous
    // month) lowers the invoice; a service that cannot be found counts as billing.
    const bool temServico = TnSchema::Instance().Find(L("SERVICOESCRIT")) != nullptr;
    const QString select = temServico ? L("select I.VALORTOTALSERVNOTAITEM, S.TIPOSERVICO from SERVICONOTAITEM I "
                                          "left join SERVICOESCRIT S on S.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT "
                                          "where I.CODIGOESCRIT = ? and I.SERIENS = ? and I.NUMERONS = ?")
                                      : L("select I.VALORTOTALSERVNOTAITEM from SERVICONOTAITEM I "
                                          "where I.CODIGOESCRIT = ? and I.SERIENS = ? and I.NUMERONS = ?");
    Decimal servicos, bonificacoes;
    Nutildb::TnSQLResult itens = Nutildb::AbrirSQL(select, chave, con);
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const Decimal total = itens->FieldByName(L("VALORTOTALSERVNOTAITEM"))->AsDecimal();
        const TnField *tipo = temServico ? itens->FieldByName(L("TIPOSERVICO")) : nullptr;
        const bool desconto = tipo && !tipo->IsNull() && tipo->AsInteger() < 1;
        const Decimal assinado = desconto ? -total : total;
        if (assinado.Sign() >= 0)
            servicos += assinado;
        else
            bonificacoes += assinado.Abs();
    }
    const Decimal bruto = servicos - bonificacoes;
    Decimal retido;
    for (const QVariant &v : nota.toList())
        retido += nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L("SERVICONOTA"));
    Decimal liquido = bruto - retido;
    if (liquido.Sign() < 0)
        liquido = Decimal();

    // NUMERIC(18,2): at most 16 digits before the comma.
    const struct {
        const char *coluna, *label;
        Decimal valor;
    } totais[] = {{"VALORSERVICO", "Valor Serviço", servicos},
                  {"VALORBONIF", "Valor Bonificação", bonificacoes},
                  {"VALORBRUTO", "Valor Bruto", bruto},
                  {"VALORLIQUIDO", "Valor Líquido", liquido}};
    const Decimal limite = Decimal::Parse(u"10000000000000000");
    for (const auto &t : totais)
        if (t.valor.Abs() >= limite)
            throw EnException(L("O total dos itens da nota fiscal %1-%2 (%3) não cabe no campo \"%4\".")
                                  .arg(serieNS, QString::number(numeroNS), FormatarValorNota(t.valor), L(t.label)));
    Nutildb::ExecutarSQLDireto(L("update SERVICONOTA set VALORSERVICO = ?, VALORBONIF = ?, VALORBRUTO = ?, "
                                 "VALORLIQUIDO = ? where ") +
                                   condicao,
                               {QVariant::fromValue(servicos.Round(2)), QVariant::fromValue(bonificacoes.Round(2)),
                                QVariant::fromValue(bruto.Round(2)), QVariant::fromValue(liquido.Round(2)),
                                codigoEscrit, serieNS, numeroNS},
                               con);
}

QStringList DependentesServicoNota(int codigoEscrit, const QString &serieNS, int numeroNS, TnDMConexao *con)
{
    const struct {
        const char *tabela, *descricao;
    } tabelas[] = {{"SERVICONOTAITEM", "itens"},
                   {"SERVICONOTAIMPOSTO", "impostos"},
                   {"SERVICONOTACOMPLEM", "complemento RPS"},
                   {"CONTARECEBER", "contas a receber"},
                   {"SNBASEIMPDET", "bases de impostos acumuladas"},
                   {"SERVICONOTACTB", "lançamentos contábeis"}};
    QStringList r;
    for (const auto &t : tabelas) {
        const TnTableDef *def = TnSchema::Instance().Find(L(t.tabela));
        if (!def || !def->FindColumn(L("SERIENS")) || !def->FindColumn(L("NUMERONS")))
            continue;
        if (nDMSQLDataSet::PegarTemRegistro(L(t.tabela), L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                                            {codigoEscrit, serieNS, numeroNS}, con))
            r << L(t.descricao);
    }
    return r;
}

// ---------------------------------------------------------------- entity

QStringList TKalvoDMServicoNota::GradeImpostosTexto() const
{
    QStringList r;
    for (const TnLinhaImpostoNota &l : FGradeImpostos)
        r << QStringList({l.caption, l.base, l.aliquota, l.valor}).join(QLatin1Char('|'));
    return r;
}

QStringList TKalvoDMServicoNota::BotoesTexto() const
{
    QStringList r;
    for (const TnBotaoNota &b : FBotoes)
        r << QStringList({b.caption, b.hint, b.atalho, QString::number(b.imagem)}).join(QLatin1Char('|'));
    return r;
}

TnRecursoDM TKalvoDMServicoNota::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICONOTA");
    r.Caption = L("Nota Fiscal");
    r.OrdemCaption = L("Codigo");
    r.CadCons = L("KalvoDCServicoNota");
    r.Relatorios = {L("KalvoRRServicoNota"), L("KalvoRRImpressaoNotaFiscal"), L("KalvoRRReciboNotaFiscalGraf"),
                    L("KalvoRRReciboNotaFiscalCont"), L("KalvoRRReciboNotaFiscalGrafLogotipo")};
    r.DefAdic.Ordem = L("CodigoEscrit, SerieNS, NumeroNS");
    r.DefAdic.VerificaSelecao = L("DataEmissaoNS_MAIORIGUAL;DataEmissaoNS_MENORIGUAL");
    r.Menu({7}, L("02 Movimentos\\02 Faturamento"), L("Nota Fiscal"), 14);
    DeclararCampos(r, false);
    // The collection protocol item: written by the collection and cancel processes only.
    for (const char *c : {"CODIGOPROTOCOLO", "SEQITEMPRO"}) {
        TnCampoRecurso &f = r.Campo(L(c)).Oculto();
        f.Definicao.Importar = false;
        f.Definicao.Enabled = false;
    }
    return r;
}

TKalvoDMServicoNota::~TKalvoDMServicoNota()
{
    LiberarModuloContabil();
}

void TKalvoDMServicoNota::LiberarModuloContabil()
{
    TnComponent *c = FModuloContabil.data();
    FModuloContabil = nullptr;
    DestruirDM(c);
}

void TKalvoDMServicoNota::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    LiberarModuloContabil();
}

void TKalvoDMServicoNota::DataModuleDestroy()
{
    TnDMClientDataSet::DataModuleDestroy();
    LiberarModuloContabil();
}

void TKalvoDMServicoNota::AntesConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    // The form never demands a value: invoices are made by the billing processes.
    for (int i = 0; i < nClientDataSet()->FieldCount(); ++i)
        nClientDataSet()->Fields(i)->SetRequired(false);
    Campo(L("OBSERVNOTA"))->SetDisplayWidth(65);
}

void TKalvoDMServicoNota::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // The items on the form itself, between the header and the totals. Invoices are made by the billing
    // processes: the form reads, saves the observation and deletes what has nothing hanging on it.
    CriarDetalhe(L("TKalvoDMServicoNotaItem"), L("CodigoEscrit;SerieNS;NumeroNS"), QString());
    form.SetDetalhesNoForm(true);
    form.ConfigurarActionForm({TnAcaoForm::Navegar, TnAcaoForm::Alterar, TnAcaoForm::Gravar, TnAcaoForm::Cancelar,
                               TnAcaoForm::Excluir, TnAcaoForm::Consulta},
                              2);

    const QStringList editaveis = {L("CODIGOESCRIT"), L("SERIENS"), L("NUMERONS"), L("OBSERVNOTA")};
    for (int i = 0; i < nClientDataSet()->FieldCount(); ++i) {
        const QString nome = nClientDataSet()->Fields(i)->FieldName();
        if (!editaveis.contains(nome, Qt::CaseInsensitive) && form.EdFindFieldControl(nome))
            EdReadOnlyField(nome, true);
    }

    // The tax grid: one row per tax base with its rate and value.
    FGradeImpostos.clear();
    for (const TnImpostoNota &i : kImpostos) {
        const QString base = L(i.base);
        QString caption = base.mid(4) + QLatin1Char(' ');
        if (base.contains(L("INSS")))
            caption = L("INSS ");
        else if (base.contains(L("TIDO")))
            caption = L("ISS Retido ");
        FGradeImpostos.append({caption, base, L(i.aliq), L(i.valor)});
    }
    FControlesTotais = true;

    FBotoes.clear();
    FBotoes.append({L("Visualizar Retidos nas Parcelas"), L("Visualizar Retidos nas Parcelas"), L("F6"), 221,
                    [this] { VisualizarRetidosParcelas(); }});
    FBotoes.append(
        {L("Integração Contábil"), L("Integração Contábil"), L("Ctrl+I"), 122, [this] { AbrirIntegracaoContabil(); }});

    // Drawn by the framework's form: the buttons, the six header rows, the totals with the tax grid at the bottom,
    // and who wrote the invoice in the status bar.
    for (const TnBotaoNota &b : std::as_const(FBotoes))
        form.AdicionarBotao({.Caption = b.caption, .Hint = b.hint, .Atalho = b.atalho, .OnClick = b.acao});
    const auto campo = [](const char *nome, int largura = 0) {
        return TnItemLayoutDef{.Campo = L(nome), .Largura = largura};
    };
    const TnItemLayoutDef vencimento{.Caixa = {.Nome = L("edtDataVencimento"),
                                               .Label = L("Data Vencimento"),
                                               .Largura = 90,
                                               .Hint = L("Vencimento da conta a receber da nota"),
                                               .Texto = [this] { return DataVencimentoTexto(); }}};
    form.AdicionarLinhaCampos({{campo("CODIGOESCRIT")}});
    form.AdicionarLinhaCampos({{campo("SERIENS", 60), campo("NUMERONS", 110)}});
    form.AdicionarLinhaCampos({{campo("CODIGOCLIENTE"), campo("DATAEMISSAONS"), vencimento}});
    form.AdicionarLinhaCampos({{campo("CODIGOCAIXACONTA"), campo("VISTAPRAZO", 90), campo("CANCELADANS", 70)}});
    form.AdicionarLinhaCampos({{campo("OBSERVNOTA", 400), campo("IMPRESSANS", 70), campo("PERIODONOTA", 140)}});
    form.AdicionarLinhaCampos({{campo("ORIGEMDADO", 120)}});
    TnPainelCamposDef totais{
        .Nome = L("pnlTotais"), .Altura = 230, .Titulos = {L("Base:"), L("Alíquota:"), L("Valor:")}};
    for (const TnLinhaImpostoNota &l : std::as_const(FGradeImpostos))
        totais.Linhas.append({l.caption, {l.base, l.aliquota, l.valor}});
    totais.Coluna = {campo("VALORBRUTO"), campo("VALORSERVICO"), campo("VALORBONIF"),
                     TnItemLayoutDef{.Caixa = {.Nome = L("edtValorImpostos"),
                                               .Label = L("Valor Impostos"),
                                               .Largura = 130,
                                               .Direita = true,
                                               .Hint = L("Soma dos impostos retidos na nota"),
                                               .Texto = [this] { return ValorImpostosTexto(); }}},
                     campo("VALORLIQUIDO")};
    form.AdicionarPainelCampos(totais);
    form.AdicionarPainelStatus({.Nome = L("pnlStatus"), .Texto = [this] { return TextoStatus(); }, .Largura = 300});

    AtualizarStatus();
    CalcularSomaImpostos();
    BuscarDataVencimento();
}

void TKalvoDMServicoNota::DoFormDestroy()
{
    EsquecerControles();
    TnDMClientDataSet::DoFormDestroy();
}

void TKalvoDMServicoNota::EsquecerControles()
{
    FControlesTotais = false;
    FValorImpostos.clear();
    FDataVencimento.clear();
    FTextoStatus.clear();
    FGradeImpostos.clear();
    FBotoes.clear();
}

void TKalvoDMServicoNota::AtualizarStatus()
{
    if (!Form() || !Interativo() || Importacao() || !nClientDataSet()->Active())
        return;
    FTextoStatus =
        nClientDataSet()->IsEmpty() && nClientDataSet()->State() == dsBrowse
            ? QString()
            : FormatarNomeDataCadastro(Campo(L("CODIGOUSUARIO"))->Value(), Campo(L("DATAHORALCTO"))->Value());
}

Decimal TKalvoDMServicoNota::CalcularSomaImpostos()
{
    Decimal soma;
    const bool temLinha =
        nClientDataSet()->Active() && !(nClientDataSet()->IsEmpty() && nClientDataSet()->State() == dsBrowse);
    if (!temLinha)
        return soma;
    for (const char *c : kRetidos) {
        const TnField *f = Campo(L(c));
        if (!f->IsNull())
            soma += f->AsDecimal();
    }
    if (FControlesTotais)
        FValorImpostos = Campo(L("CODIGOESCRIT"))->IsNull() ? QString() : FormatarValorNota(soma);
    return soma;
}

QDate TKalvoDMServicoNota::BuscarDataVencimento()
{
    QDate vencimento;
    TnClientDataSet *ds = nClientDataSet();
    const bool temLinha = ds->Active() && !(ds->IsEmpty() && ds->State() == dsBrowse);
    if (!temLinha || Campo(L("CODIGOESCRIT"))->IsNull() || Campo(L("SERIENS"))->IsNull() ||
        Campo(L("NUMERONS"))->IsNull()) {
        if (FControlesTotais)
            FDataVencimento.clear();
        return vencimento;
    }
    if (!Campo(L("VISTAPRAZO"))->IsNull() && Campo(L("VISTAPRAZO"))->AsInteger() == 1) {
        vencimento = Campo(L("DATAEMISSAONS"))->AsDate();
    } else if (TnSchema::Instance().Find(L("CONTARECEBER"))) {
        Nutildb::TnSQLResult cr = Nutildb::AbrirSQL(
            L("select DATAVCTOCR from CONTARECEBER where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ? "
              "order by DATAVCTOCR, NUMERODCTOCR"),
            {Campo(L("CODIGOESCRIT"))->AsInteger(), Campo(L("SERIENS"))->AsString(), Campo(L("NUMERONS"))->AsInteger()},
            &Conexao());
        if (!cr->IsEmpty())
            vencimento = cr->FieldByName(L("DATAVCTOCR"))->AsDate();
    }
    if (FControlesTotais)
        FDataVencimento = vencimento.isValid() ? vencimento.toString(L("dd/MM/yyyy")) : QString();
    return vencimento;
}

void TKalvoDMServicoNota::ConfigurarAutoValor(TnField *sender)
{
    // The base stamps user, time and origin (3 imported, 2 typed) on a new or changed record.
    TnDMClientDataSet::ConfigurarAutoValor(sender);
}

void TKalvoDMServicoNota::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (!Form())
        return;
    AtualizarStatus();
    if (FControlesTotais)
        CalcularSomaImpostos();
    if (Form()->EdFindFieldControl(L("OBSERVNOTA")))
        EdEnabledField(L("OBSERVNOTA"), true);
    BuscarDataVencimento();
}

void TKalvoDMServicoNota::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    if (Campo(L("CODIGOESCRIT"))->IsNull())
        throw EnField(L("CODIGOESCRIT"), L("Informe o escritório da nota fiscal."));
    if (Campo(L("SERIENS"))->AsString().trimmed().isEmpty())
        throw EnField(L("SERIENS"), L("Informe a série da nota fiscal."));
}

// An invoice with items, taxes, complement or receivables is undone only by
// the cancel and delete process, which removes them with it.
void TKalvoDMServicoNota::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    if (Campo(L("CODIGOESCRIT"))->IsNull() || Campo(L("NUMERONS"))->IsNull())
        return;
    const int escrit = Campo(L("CODIGOESCRIT"))->AsInteger();
    const QString serie = Campo(L("SERIENS"))->AsString();
    const int numero = Campo(L("NUMERONS"))->AsInteger();
    const QStringList dependentes = DependentesServicoNota(escrit, serie, numero, &Conexao());
    if (!dependentes.isEmpty())
        throw EnException(L("A nota fiscal %1-%2 possui %3 e não pode ser excluída aqui: "
                            "use o processo de cancelamento e exclusão de notas fiscais (Movimentos > Faturamento > "
                            "Cancelar/Excluir Nota Fiscal).")
                              .arg(serie, QString::number(numero), dependentes.join(L(", "))));
}

void TKalvoDMServicoNota::Refresh()
{
    // The processes that write invoices refresh every open entity: one the user
    // is editing keeps the user's work and is read again later.
    TnClientDataSet *ds = nClientDataSet();
    if (ds->Active() && (ds->State() != dsBrowse || ds->ChangeCount() > 0))
        return;
    TnDMClientDataSet::Refresh();
    // The open item lists follow the invoices (those with pending changes keep them).
    for (TnComponent *c : nInstancias(L("TKalvoDMServicoNotaItem")))
        if (auto *itens = qobject_cast<TnDMClientDataSet *>(c))
            if (itens->nClientDataSet()->Active() && itens->nClientDataSet()->ChangeCount() == 0 &&
                itens->nClientDataSet()->State() == dsBrowse)
                itens->Refresh();
    if (FModuloContabil)
        FModuloContabil->Refresh();
    if (Form()) {
        AtualizarStatus();
        CalcularSomaImpostos();
        BuscarDataVencimento();
    }
}

void TKalvoDMServicoNota::VisualizarRetidosParcelas()
{
    if (!nClientDataSet()->Active() || Campo(L("CODIGOESCRIT"))->IsNull())
        return;
    const int escrit = Campo(L("CODIGOESCRIT"))->AsInteger();
    const QString serie = Campo(L("SERIENS"))->AsString();
    const int numero = Campo(L("NUMERONS"))->AsInteger();
    if (QtdParcelas(escrit, serie, numero, &Conexao()) <= 1)
        throw EnException(L("Nota fiscal não possui parcelamento."));

    std::unique_ptr<TnComponent> obj = CriarDMNovo(L("TKalvoDPExibirParcelaNotaFiscal"));
    auto *viewer = qobject_cast<TnDMPowerParam *>(obj.get());
    if (!viewer)
        throw EnException(L("O visualizador de retidos nas parcelas não está disponível."));
    viewer->Param(L("pCodigoEscrit")).SetAsInteger(escrit);
    viewer->Param(L("pSerieNS")).SetAsString(serie);
    viewer->Param(L("pNumeroNS")).SetAsInteger(numero);
    viewer->Configurar();
    viewer->Executar();
    nExibirModal(*viewer, 1000, 500);
}

void TKalvoDMServicoNota::AbrirIntegracaoContabil()
{
    if (!nClientDataSet()->Active() || Campo(L("CODIGOESCRIT"))->IsNull() || Campo(L("CODIGOESCRIT"))->AsInteger() == 0)
        return;
    if (!FModuloContabil) {
        if (!nClasseDisponivel(L("TnFprDMFPRLCTOCTB")))
            throw EnException(L("O módulo de lançamentos contábeis não está disponível."));
        IKalvoLancamentoContabil *ctb =
            CriarDMAs<IKalvoLancamentoContabil>(L("TnFprDMFPRLCTOCTB"), nullptr, L("ServicoNota"));
        FModuloContabil = dynamic_cast<TnComponent *>(ctb);
        ctb->SetOrigem(5);
    }
    auto *ctb = dynamic_cast<IKalvoLancamentoContabil *>(FModuloContabil.data());
    // The accounting module takes the invoice's key, client, date and gross value by parameter.
    const QList<QPair<QString, QVariant>> params = {{L("pCodigoEscrit"), Campo(L("CODIGOESCRIT"))->Value()},
                                                    {L("pSerieNS"), Campo(L("SERIENS"))->Value()},
                                                    {L("pNumeroNS"), Campo(L("NUMERONS"))->Value()},
                                                    {L("pCodigoCliente"), Campo(L("CODIGOCLIENTE"))->Value()},
                                                    {L("pDataEmissao"), Campo(L("DATAEMISSAONS"))->Value()},
                                                    {L("pValor"), Campo(L("VALORBRUTO"))->Value()}};
    if (auto *p = qobject_cast<TnDMPowerParam *>(FModuloContabil.data())) {
        for (const auto &par : params) {
            TnpqParamItem *item = p->EdFindFieldControl(par.first);
            if (!item)
                item = &p->npqPowerParam().Add({.Alias = par.first, .ParType = npqptHidden});
            item->SetAsString(nValor::IsNull(par.second)                ? QString()
                              : par.second.typeId() == QMetaType::QDate ? par.second.toDate().toString(L("yyyy-MM-dd"))
                                                                        : nValor::AsString(par.second));
        }
        if (TnpqParamItem *valor = p->EdFindFieldControl(L("pValor")))
            valor->SetCaption(L("Valor Bruto"));
    }
    ctb->CarregarContabilizacao();
    nExibirModal(*FModuloContabil);
}

KALVO_REGISTER_CLASS(TKalvoDMServicoNota);

// ---------------------------------------------------------------- browses

TnRecursoDM TKalvoDCServicoNota::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Nota Fiscal");
    r.OrdemCaption = L("Nota Fiscal");
    r.CadCons = L("KalvoDMServicoNota");
    r.nLogChanges = false;
    r.DefAdic.VerificaSelecao = L("DataEmissaoNS_MAIORIGUAL;DataEmissaoNS_MENORIGUAL");
    r.CommandText = L("select N.CODIGOESCRIT, N.SERIENS, N.NUMERONS, N.CODIGOCLIENTE, P.NOME as RAZAOSOCIALCLIENTE, "
                      "N.DATAEMISSAONS, N.VISTAPRAZO, N.VALORBRUTO, N.VALORSERVICO, N.VALORBONIF, N.VALORLIQUIDO, "
                      "N.PERIODONOTA from SERVICONOTA N left join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = "
                      "N.CODIGOCLIENTE order by N.CODIGOESCRIT, N.SERIENS, N.NUMERONS");
    r.Indexs.append({L("Série / Número"), L("SerieNS")});
    r.Indexs.append({L("Razão Social"), L("RazaoSocialCliente")});
    r.Menu({7}, L("02 Movimentos\\02 Faturamento\\00 Consultas"), L("Nota Fiscal"), 14);
    r.DefAdic.Menus.last().criarMenu = false;
    DeclararCampos(r, true,
                   {L("CODIGOESCRIT"), L("SERIENS"), L("NUMERONS"), L("CODIGOCLIENTE"), L("DATAEMISSAONS"),
                    L("VISTAPRAZO"), L("VALORBRUTO"), L("VALORSERVICO"), L("VALORBONIF"), L("VALORLIQUIDO"),
                    L("PERIODONOTA")});
    r.Campo(L("RAZAOSOCIALCLIENTE")).Label(L("Razão Social")).Tipagem(TnFieldType::String, 100).Largura(40);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCServicoNota);

TnRecursoDM TKalvoDCServicoNotaSerie::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Nota Serviço");
    r.OrdemCaption = L("Série");
    r.CadCons = L("KalvoDMServicoNota");
    r.nLogChanges = false;
    r.CommandText = L("select distinct CODIGOESCRIT, SERIENS from SERVICONOTA order by CODIGOESCRIT, SERIENS");
    r.Menu({7}, L("02 Movimentos\\02 Faturamento\\00 Consultas"), L("Nota Serviço"), 15);
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Tipagem(TnFieldType::SmallInt);
    r.Campo(L("SERIENS")).Label(L("Série")).Tipagem(TnFieldType::String, 4);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCServicoNotaSerie);
