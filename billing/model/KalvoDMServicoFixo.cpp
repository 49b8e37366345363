// Fixed services: the monthly fee of one office service for one client over a validity period (entity, browse and
// table).
#include "billing/model/KalvoDMServicoFixo.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

#include <algorithm>

namespace
{

// Non-key columns stay nullable in the database: the entity requires them, and
// rows written by other routines (closing, readjustment) keep what they had.
TnTableDeclarer gServicoFixo([] {
    return TnTableDef(L("SERVICOFIXO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .Date(L("COMPETINICIALVALID"), true)
        .Date(L("COMPETFINALVALID"))
        .Date(L("COMPETULTIMOREAJUSTE"))
        .Date(L("COMPETANTERIORULTIMOREAJUSTE"))
        .SmallInt(L("CODIGOMOEDA"))
        .Numeric(L("VALORSERVICOFIXO"), 18, 6)
        .Numeric(L("VALORANTERIORSERVICO"), 18, 6)
        .Default(L("0"))
        .SmallInt(L("TEMPOREAJUSTE"))
        .String(L("PERIODOSERVICOFIXO"), 27)
        .String(L("COMPLDESCR"), 50)
        .String(L("OBSERVACAOSERVICOFIXO"), 200)
        .SmallInt(L("CODIGOUSUARIO"))
        .DateTime(L("DATAHORALCTO"))
        .Char(L("PODEDUPLICARSN"), 1)
        .Default(L("'1'"))
        .SmallInt(L("ORIGEMDADO"))
        .Key({L("CODIGOESCRIT"), L("CODIGOCLIENTE"), L("CODIGOSERVICOESCRIT"), L("COMPETINICIALVALID")});
});

const QString kTodosMeses = QStringLiteral("1;2;3;4;5;6;7;8;9;10;11;12");
const QString kFormato2 = QStringLiteral("##,###,##0.00");
const QString kFormato6 = QStringLiteral("##,###,##0.000000");

bool Editando(const TnClientDataSet *ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

bool MesmoNome(const TnField *f, const char *nome)
{
    return f && f->FieldName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

QStringList Meses()
{
    static const char *nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                  "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    QStringList r;
    for (int i = 0; i < 12; ++i)
        r << L(nomes[i]) + L("=") + QString::number(i + 1);
    return r;
}

} // namespace

QString KalvoFormatarNomeDataCadastro(const QVariant &codigoUsuario, const QVariant &dataHora, TnDMConexao *con)
{
    if (nValor::IsNull(codigoUsuario))
        return QString();
    const int usuario = nValor::AsInteger(codigoUsuario, L("CODIGOUSUARIO"));
    QString nome = nValor::AsString(
                       nDMSQLDataSet::PegarValorCampo(L("USUARIO"), L("NOME"), L("CODIGOUSUARIO = ?"), {usuario}, con))
                       .trimmed();
    if (nome.isEmpty())
        nome = QString::number(usuario);
    QString texto = L("Lançado por ") + nome;
    if (!nValor::IsNull(dataHora))
        texto += L(" em ") + nValor::AsDateTime(dataHora, L("DATAHORALCTO")).toString(L("dd/MM/yyyy HH:mm:ss"));
    return texto;
}

// ---------------------------------------------------------------- entity

TnRecursoDM TKalvoDMServicoFixo::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICOFIXO");
    r.Caption = L("Serviços Fixos");
    r.CadCons = L("KalvoDCServicoFixo");
    r.Relatorios = {L("KalvoRRServicoFixoReajustado"), L("KalvoRRServicoFixoReajustar"),
                    L("KalvoRRServicoFixoRelacao")};
    r.DefAdic.Ordem = L("CodigoEscrit, CodigoCliente, CodigoServicoEscrit, CompetInicialValid");
    r.Menu({7}, L("02 Movimentos\\03 Faturamento"), L("Serviços Fixos"), 10);

    r.Campo(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"))
        .Lookup(L("nMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"))
        .Faixa(1, 9999);
    {
        TnCampoRecurso &c =
            r.Campo(L("CODIGOCLIENTE"))
                .Label(L("Cliente"))
                .Requerido()
                .Dicionario(L("CODIGOCLIENTE"))
                .Lookup(L("KalvoDCServicoContrato"), L("CODIGOESCRIT;CODIGOCLIENTE"), L("RAZAOSOCIALCLIENTE"))
                .Faixa(1, 999999999);
        c.Definicao.LinkLookupKeyFields = L("CODIGOESCRIT;CODIGOCLIENTE");
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;CODIGOCLIENTE");
        c.Definicao.LinkLookupCadastro = L("KalvoDMServicoContrato");
    }
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Label(L("Serviço"))
        .Requerido()
        .Dicionario(L("CODIGOSERVICOESCRIT"))
        .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"))
        .AoSair(L("nClientDataSetCODIGOSERVICOESCRITDefIntExit"));
    {
        TnCampoRecurso &c = r.Campo(L("COMPETINICIALVALID"))
                                .Label(L("Data Início Contrato"))
                                .Requerido()
                                .Controle(ntcActData)
                                .AoSair(L("nClientDataSetCOMPETINICIALVALIDDefIntExit"));
        c.Definicao.Hint = L("Data inicial do contrato do cliente");
    }
    {
        TnCampoRecurso &c = r.Campo(L("COMPETFINALVALID")).Label(L("Data Término Contrato")).Controle(ntcActData);
        c.Definicao.Hint = L("Data de término do contrato do cliente");
    }
    {
        TnCampoRecurso &c = r.Campo(L("COMPETULTIMOREAJUSTE")).Label(L("Data Último Reajuste")).Controle(ntcActData);
        c.Definicao.Hint = L("Data do último reajuste");
    }
    {
        TnCampoRecurso &c = r.Campo(L("COMPETANTERIORULTIMOREAJUSTE")).Label(L("Data Anterior Último Reajuste"));
        c.Definicao.Hint = L("Data Anterior ao Último Reajuste");
        c.Definicao.Enabled = false;
    }
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOMOEDA"))
                                .Label(L("Moeda"))
                                .Dicionario(L("CODIGOMOEDA"))
                                .Lookup(L("TnMobDCMoeda"), L("CODIGOMOEDA"), L("NOMEMOEDA"))
                                .AoSair(L("nClientDataSetCODIGOMOEDADefIntExit"));
        c.Definicao.Hint = L("Código Moeda");
    }
    {
        TnCampoRecurso &c = r.Campo(L("VALORSERVICOFIXO")).Label(L("Valor/Quantidade")).Requerido().Formato(kFormato2);
        c.Definicao.Hint = L("Valor do serviço fixo");
    }
    {
        TnCampoRecurso &c = r.Campo(L("VALORANTERIORSERVICO"))
                                .Label(L("Valor Anterior Reajuste"))
                                .Requerido()
                                .Padrao(L("0"))
                                .Formato(kFormato2);
        c.Definicao.Hint = L("Valor do serviço antes do último reajuste");
        c.Definicao.Enabled = false;
    }
    {
        TnCampoRecurso &c = r.Campo(L("TEMPOREAJUSTE")).Label(L("Período Reajuste (meses)")).Requerido().Faixa(0, 99);
        c.Definicao.Hint = L("Quantidade, em meses, em que é efetuado o reajuste do serviço");
        c.Definicao.MaxLength = 2;
    }
    r.Campo(L("PERIODOSERVICOFIXO")).Label(L("Periodicidade")).Combo(Meses()).Controle(ntcCheckListBox);
    {
        TnCampoRecurso &c = r.Campo(L("COMPLDESCR")).Label(L("Complemento descrição serviço"));
        c.Definicao.Hint = L("Inserir informações complementares na descrição do serviço");
        c.Definicao.OnButtonClick = L("nClientDataSetCOMPLDESCRDefIntButtonClick");
    }
    {
        TnCampoRecurso &c = r.Campo(L("OBSERVACAOSERVICOFIXO")).Label(L("Observação"));
        c.Definicao.Hint = L("Insira as observações do contrato do cliente. Estas observações não são exibidas na "
                             "nota fiscal.");
    }
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOUSUARIO")).Requerido().Dicionario(L("CODIGOUSUARIO")).Oculto();
        c.Definicao.Enabled = false;
        c.Definicao.Importar = false;
    }
    {
        TnCampoRecurso &c = r.Campo(L("DATAHORALCTO")).Label(L("Lançamento")).Requerido().Oculto();
        c.Definicao.Enabled = false;
        c.Definicao.Importar = false;
    }
    r.Campo(L("PODEDUPLICARSN"))
        .Label(L("Faturamento Duplicado p/ Período"))
        .Requerido()
        .Dicionario(L("DICSIMNAO"))
        .Combo({L("Sim=1"), L("Não=0")})
        .Padrao(L("1"));
    r.Campo(L("ORIGEMDADO")).Requerido().Dicionario(L("ORIGEMDADO"));
    return r;
}

void TKalvoDMServicoFixo::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    AtualizarStatusLancamento();
    form.AdicionarPainelStatus({QStringLiteral("pnlStatusLancamento"), [this] { return StatusLancamento(); }});
}

void TKalvoDMServicoFixo::AtualizarStatusLancamento()
{
    if (!Interativo() || Importacao() || !nClientDataSet()->Active() || nClientDataSet()->IsEmpty()) {
        FStatusLancamento.clear();
        return;
    }
    FStatusLancamento = KalvoFormatarNomeDataCadastro(Campo(L("CODIGOUSUARIO"))->Value(),
                                                      Campo(L("DATAHORALCTO"))->Value(), &Conexao());
}

void TKalvoDMServicoFixo::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    if (sender || !HouveAlteracoes())
        return;
    TnField *periodo = Campo(L("PERIODOSERVICOFIXO"));
    if (nClientDataSet()->State() == dsInsert && periodo->AsString().trimmed().isEmpty())
        periodo->SetAsString(kTodosMeses);
}

void TKalvoDMServicoFixo::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    AtualizarStatusLancamento();
    if (Form()) {
        EdEnabledField(L("VALORANTERIORSERVICO"), false);
        EdEnabledField(L("COMPETANTERIORULTIMOREAJUSTE"), false);
    }
    if (sender && !MesmoNome(sender, "CODIGOMOEDA"))
        return;
    // A value in a currency or index keeps its six decimals in view.
    const TnClientDataSet *ds = nClientDataSet();
    const TnField *moeda = Campo(L("CODIGOMOEDA"));
    const bool temLinha = ds->Active() && (!ds->IsEmpty() || Editando(ds));
    const bool emMoeda = temLinha && !moeda->IsNull() && moeda->AsInteger() != 0;
    const QString formato = emMoeda ? kFormato6 : kFormato2;
    Campo(L("VALORSERVICOFIXO"))->SetDisplayFormat(formato);
    Campo(L("VALORANTERIORSERVICO"))->SetDisplayFormat(formato);
}

void TKalvoDMServicoFixo::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet *ds = nClientDataSet();
    const TnField *inicio = Campo(L("COMPETINICIALVALID"));
    const TnField *fim = Campo(L("COMPETFINALVALID"));
    if (!fim->IsNull() && !inicio->IsNull() && fim->AsDate() < inicio->AsDate())
        throw EnField(L("COMPETFINALVALID"), KalvoSServicoFixo());

    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    const TnField *cliente = Campo(L("CODIGOCLIENTE"));
    const TnField *servico = Campo(L("CODIGOSERVICOESCRIT"));
    const bool chaveCompleta = !escrit->IsNull() && !cliente->IsNull() && !servico->IsNull();

    // A new period of a service must start after every earlier period of it has ended.
    if (ds->State() == dsInsert && chaveCompleta && !inicio->IsNull()) {
        const QVariant ultimoFim = nDMSQLDataSet::PegarValorCampo(
            L("SERVICOFIXO"), L("max(COMPETFINALVALID)"),
            L("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
            {escrit->AsInteger(), cliente->AsInteger(), servico->AsInteger()}, &Conexao());
        if (!nValor::IsNull(ultimoFim)) {
            const QDate proximo = nValor::AsDate(ultimoFim, L("COMPETFINALVALID")).addDays(1);
            if (inicio->AsDate() < proximo)
                throw EnField(L("COMPETINICIALVALID"),
                              L("Data Inicial Inválida! Já possui registro com essa data no período."));
        }
    }

    if (!Importacao() && !escrit->IsNull() && !cliente->IsNull()) {
        const QVariant baixa = nDMSQLDataSet::PegarValorCampo(L("SERVICOCONTRATO"), L("DATABAIXACLIENTE"),
                                                              L("CODIGOESCRIT = ? and CODIGOCLIENTE = ?"),
                                                              {escrit->AsInteger(), cliente->AsInteger()}, &Conexao());
        if (!nValor::IsNull(baixa) &&
            Ndialogs::nMessageDlg(KalvoSClienteBaixado(), mtWarning, {L("Sim"), L("Não")}) != 0)
            Abort();
    }
}

void TKalvoDMServicoFixo::PadroesContexto()
{
    TnDMClientDataSet::PadroesContexto();
    const int escrit = nCodigoEscritAtivo();
    if (escrit != 0)
        Campo(L("CODIGOESCRIT"))->SetAsInteger(escrit);
}

// Only the clients that have a contract in the row's office are offered.
void TKalvoDMServicoFixo::FiltroLookup(const QString &campo, QString &condicao, QVariantList &params)
{
    TnDMClientDataSet::FiltroLookup(campo, condicao, params);
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    if (campo.compare(L("CODIGOCLIENTE"), Qt::CaseInsensitive) != 0 || !nClientDataSet()->Active() || escrit->IsNull())
        return;
    if (!condicao.trimmed().isEmpty())
        condicao += L(" and ");
    condicao += L("CODIGOESCRIT = ?");
    params << escrit->AsInteger();
}

void TKalvoDMServicoFixo::nClientDataSetCOMPETINICIALVALIDDefIntExit()
{
    if (nClientDataSet()->State() != dsInsert)
        return;
    Campo(L("COMPETULTIMOREAJUSTE"))->SetValue(Campo(L("COMPETINICIALVALID"))->Value());
}

void TKalvoDMServicoFixo::nClientDataSetCODIGOSERVICOESCRITDefIntExit()
{
    const TnField *servico = Campo(L("CODIGOSERVICOESCRIT"));
    if (!Editando(nClientDataSet()) || servico->IsNull())
        return;
    const QVariant complemento =
        nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("COMPLDESCRSERVICOESCRIT"), L("CODIGOSERVICOESCRIT = ?"),
                                       {servico->AsInteger()}, &Conexao());
    if (!nValor::IsNull(complemento))
        Campo(L("COMPLDESCR"))->SetValue(complemento);
}

void TKalvoDMServicoFixo::nClientDataSetCODIGOMOEDADefIntExit()
{
    ChecarConfigurarCampo(Campo(L("CODIGOMOEDA")));
}

void TKalvoDMServicoFixo::nClientDataSetCOMPLDESCRDefIntButtonClick()
{
    TnClientDataSet *ds = nClientDataSet();
    if (!ds->Active() || (ds->IsEmpty() && ds->State() != dsInsert))
        return;
    QStringList opcoes = {L("Data base [DICDATABASE]"), L("Data emissão [DICDATAEMISSAO]")};
    std::sort(opcoes.begin(), opcoes.end());
    QString escolha;
    if (!Ndialogs::nInputQueryListBox(L("Dicionários"), opcoes, escolha))
        return;
    const int abre = escolha.indexOf(QLatin1Char('['));
    if (abre < 0)
        return;
    if (!Editando(ds))
        ds->Edit();
    TnField *complemento = Campo(L("COMPLDESCR"));
    complemento->SetAsString(complemento->AsString() + escolha.mid(abre));
}

KALVO_REGISTER_CLASS(TKalvoDMServicoFixo);

// ---------------------------------------------------------------- browse

TnRecursoDM TKalvoDCServicoFixo::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Tabela = L("SERVICOFIXO");
    r.Caption = L("Serviço Fixo");
    r.OrdemCaption = L("Serviço Fixo");
    r.CadCons = L("KalvoDMServicoFixo");
    r.nLogChanges = false;
    r.CommandText = L("select CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, "
                      "COMPETFINALVALID, VALORSERVICOFIXO, TEMPOREAJUSTE from SERVICOFIXO "
                      "order by CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID");
    r.Indexs = {{L("Chave"), L("CodigoEscrit;CodigoCliente;CodigoServicoEscrit")}};
    r.Menu({7}, L("02 Movimentos\\03 Faturamento\\00 Consultas"), L("Serviço Fixo"), 13);
    r.DefAdic.Menus.last().criarMenu = false;
    // The same field definitions as the entity, for the columns the browse shows.
    const TnRecursoDM entidade = TKalvoDMServicoFixo::Recurso();
    for (const char *nome : {"CODIGOESCRIT", "CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "COMPETINICIALVALID",
                             "COMPETFINALVALID", "VALORSERVICOFIXO", "TEMPOREAJUSTE"})
        if (const TnCampoRecurso *c = entidade.FindCampo(L(nome))) {
            TnCampoRecurso copia = *c;
            copia.Definicao.OnExit.clear();
            r.Campo(L(nome)) = copia;
        }
    // Only the columns of the select.
    r.Tabela.clear();
    r.Campo(L("CODIGOESCRIT")).Tipagem(TnFieldType::Integer);
    r.Campo(L("CODIGOCLIENTE")).Tipagem(TnFieldType::Integer);
    r.Campo(L("CODIGOSERVICOESCRIT")).Tipagem(TnFieldType::SmallInt);
    r.Campo(L("COMPETINICIALVALID")).Tipagem(TnFieldType::Date);
    r.Campo(L("COMPETFINALVALID")).Tipagem(TnFieldType::Date);
    r.Campo(L("VALORSERVICOFIXO")).Tipagem(TnFieldType::Decimal, 6, 18);
    r.Campo(L("TEMPOREAJUSTE")).Tipagem(TnFieldType::SmallInt);
    return r;
}

void TKalvoDCServicoFixo::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    TnDefinicao &d = Campo(L("CODIGOCLIENTE"))->Definicao();
    d.TipoControle = ntcLink;
    d.LinkLookupDataSetNome = L("KalvoDCCliente");
    d.LinkLookupCadastro = L("KalvoDMPessoaFinCliente");
    d.LinkKeyFields = L("CODIGOCLIENTE");
    d.LinkLookupKeyFields = L("CODIGOCLIENTE");
}

KALVO_REGISTER_CLASS(TKalvoDCServicoFixo);
