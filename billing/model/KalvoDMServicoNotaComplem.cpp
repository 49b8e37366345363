// RPS complements: fields and groups, the office's defaults, the fields each switch enables, the NFS-e layout version,
// and the browse.
#include "billing/model/KalvoDMServicoNotaComplem.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/nfse/SistemaNFSe.h"

#include <QDate>

namespace
{

// A null field gives false, not an error. ConfigurarAutoValor relies on this: called with a null
// sender, it matches no branch and copies no defaults. The comparison ignores case, so the
// spelling of a field name's letters does not matter.
bool EhCampo(const TnField *f, const char *nome)
{
    return f && f->FieldName().compare(L(nome), Qt::CaseInsensitive) == 0;
}

// Each entry is a label, an equals sign and the stored value. The right-hand sides matter to the
// code: the three switch rules test for the text "1", so changing what "Sim" stores would leave
// their fields disabled.
const QStringList kSimNao = {QStringLiteral("Sim=1"), QString::fromUtf8("Não=0")};
// These three lists drive the switch rules. A field added to one of the groups has to be declared
// in DeclararCampos and listed here too, or its switch will not affect it.
const QStringList kCamposRPS = {QStringLiteral("NUMERORPSSUBSTITUIDO"), QStringLiteral("TIPORPSSUBSTITUIDO"),
                                QStringLiteral("SERIERPSSUBSTITUIDO")};
const QStringList kCamposIntermediario = {
    QStringLiteral("TIPOINSCRINTERMEDIARIO"), QStringLiteral("DOCUMENTOINTERMSERVICO"),
    QStringLiteral("RAZAOSOCIALINTERMSERVICO"), QStringLiteral("INSCRICAOMUNICINTERMSERVICO")};
// The spelling must stay equal to the one in DeclararCampos, because the fields are found by name.
const QStringList kCamposObra = {QStringLiteral("CODIGOOBRACONTRUCAOCIVIL"), QStringLiteral("ARTCONTRUCAOCIVIL")};
// The office configuration's defaults of a new complement.
const QStringList kPadroesEscritorio = {QStringLiteral("NATUREZAOPERACAO"), QStringLiteral("REGIMEESPECIALTRIBUTACAO"),
                                        QStringLiteral("OPTANTESIMPLESNACIONAL"),
                                        QStringLiteral("INCENTIVADORCULTURAL")};

// From this date on the NFS-e system 21 takes its second layout.
const QDate kInicioLayout2Sistema21(2015, 2, 23);

// Fills the field definitions for both the entity and the browse, so a change here reaches both.
// Each Campo call names a column, and the chained calls refine that same definition.
void DeclararCampos(TnRecursoDM &r)
{
    r.Campo(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"))
        .Lookup(L("TnMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
    {
        // The definition is held by reference so that the assignments below reach the one stored
        // in the resource; a copy would lose them.
        TnCampoRecurso &c = r.Campo(L("SERIENS")).Label(L("Série")).Requerido().Dicionario(L("SERIENS"));
        c.Definicao.CharCase = ecUpperCase;
        // A series is identified within its office, so the link carries both columns and not the
        // series alone.
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS");
    }
    // The upper limit of 999999999 is below the 32-bit maximum of 2147483647, so the number can be
    // read with AsInteger, as VersaoLayoutNFSe does.
    r.Campo(L("NUMERONS"))
        .Label(L("Número"))
        .Requerido()
        .Dicionario(L("NUMERONS"))
        .Faixa(1, 999999999)
        .Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS;NUMERONS");

    r.Campo(L("SIGLAESTADOLOCALPREST"))
        .Label(L("Estado"))
        .Dicionario(L("SIGLAESTADO"))
        .Lookup(L("TnMobDCEstado"), L("SIGLAESTADO"), L("NOMEESTADO"))
        .Separador(L("Informações Sobre o Local de Prestação do Serviço"));
    {
        // A municipality is found by state and code together, which is why the lookup key has two
        // columns.
        TnCampoRecurso &c = r.Campo(L("CODIGOMUNICLOCALPREST"))
                                .Label(L("Município"))
                                .Dicionario(L("CODIGOMUNIC"))
                                .Lookup(L("TnMobDCMunicipio"), L("SIGLAESTADO;CODIGOMUNIC"), L("NOMEMUNIC"));
        // Gives this table's own columns in the order of the lookup key: SIGLAESTADOLOCALPREST
        // stands for SIGLAESTADO and CODIGOMUNICLOCALPREST for CODIGOMUNIC. Swapping the order
        // here would pair a state with a municipality code.
        c.Definicao.LinkKeyFields = L("SIGLAESTADOLOCALPREST;CODIGOMUNICLOCALPREST");
    }
    r.Campo(L("SIGLAESTADOLOCALTRIB"))
        .Label(L("Estado"))
        .Dicionario(L("SIGLAESTADO"))
        .Lookup(L("TnMobDCEstado"), L("SIGLAESTADO"), L("NOMEESTADO"))
        .Separador(L("Local de Tributação"));
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOMUNICLOCALTRIB"))
                                .Label(L("Município"))
                                .Dicionario(L("CODIGOMUNIC"))
                                .Lookup(L("TnMobDCMunicipio"), L("SIGLAESTADO;CODIGOMUNIC"), L("NOMEMUNIC"));
        // Same pairing as for the place of service, but with the taxation columns, so the two
        // municipalities are looked up under their own states.
        c.Definicao.LinkKeyFields = L("SIGLAESTADOLOCALTRIB;CODIGOMUNICLOCALTRIB");
    }

    // The value lists of situation, nature and regime are those of the office's NFS-e system.
    r.Campo(L("SITUACAOTRIBUTARIAIPM")).Label(L("Situação Tributária")).Separador(L("Informações sobre RPS"));
    // This field, the regime and the two yes/no fields after it are also listed in
    // kPadroesEscritorio, so choosing an office can fill them.
    r.Campo(L("NATUREZAOPERACAO"))
        .Label(L("Natureza Operação"))
        .Combo({L("Tributação no município=1"), L("Tributação fora do município=2"), L("Isenção=3"), L("Imune=4"),
                L("Exigibilidade suspensa por decisão judicial=5"),
                L("Exigibilidade suspensa por procedimento administrativo=6")});
    r.Campo(L("REGIMEESPECIALTRIBUTACAO"))
        .Label(L("Regime Especial Tributação"))
        .Combo({L("Microempresa municipal=1"), L("Estimativa=2"), L("Sociedade de profissionais=3"), L("Cooperativa=4"),
                L("Microempresário Individual (MEI)=5"), L("Microempresário e Empresa de Pequeno Porte (ME EPP)=6")});
    r.Campo(L("OPTANTESIMPLESNACIONAL")).Label(L("Optante Simples Nacional")).Dicionario(L("DICSIMNAO")).Combo(kSimNao);
    r.Campo(L("INCENTIVADORCULTURAL")).Label(L("Incentivador Cultural")).Dicionario(L("DICSIMNAO")).Combo(kSimNao);
    // Required with a default of "no", so a new complement starts with the three replaced-RPS
    // fields disabled until the user switches this to "Sim".
    r.Campo(L("RPSSUBSTITUIDO"))
        .Label(L("RPS Substituído"))
        .Requerido()
        .Dicionario(L("DICSIMNAO"))
        .Combo(kSimNao)
        .Padrao(L("'0'"));
    r.Campo(L("NUMERORPSSUBSTITUIDO")).Label(L("Número RPS Substituído"));
    r.Campo(L("SERIERPSSUBSTITUIDO")).Label(L("Série RPS Substituído"));
    r.Campo(L("TIPORPSSUBSTITUIDO")).Label(L("Tipo RPS Substituído"));

    r.Campo(L("CODIGOCNAESERVICO"))
        .Label(L("Código CNAE"))
        .Faixa(0, 999999999)
        .Separador(L("Informações Sobre o Serviço"));
    r.Campo(L("DATAPRESTACAOSERVICO")).Label(L("Data Prestação")).Dicionario(L("DICDATA")).Controle(ntcActData);
    r.Campo(L("CODIGOTRIBMUNICSERVICO")).Label(L("Código Tributação Município"));
    r.Campo(L("NUMEROPROCESSO")).Label(L("Número Processo"));
    // Switch for the four intermediary fields; RegraIntermediario reads it.
    r.Campo(L("INTERMSERVICO"))
        .Label(L("Intermediário Serviço"))
        .Requerido()
        .Dicionario(L("DICSIMNAO"))
        .Combo(kSimNao)
        .Padrao(L("'0'"));
    r.Campo(L("TIPOINSCRINTERMEDIARIO"))
        .Label(L("Tipo Inscrição Federal"))
        .Requerido()
        .Combo({L("CNPJ=0"), L("CPF=1"), L("CEI=2")})
        .Padrao(L("0"));
    r.Campo(L("DOCUMENTOINTERMSERVICO")).Label(L("Inscrição Federal Intermediário"));
    r.Campo(L("RAZAOSOCIALINTERMSERVICO")).Label(L("Razão Social Intermediário"));
    r.Campo(L("INSCRICAOMUNICINTERMSERVICO")).Label(L("Inscrição Municipal Intermediário"));

    // Switch for the work code and the ART code; RegraConstrucaoCivil reads it.
    r.Campo(L("CONSTRUCAOCIVIL"))
        .Label(L("Construção Civil"))
        .Requerido()
        .Dicionario(L("DICSIMNAO"))
        .Combo(kSimNao)
        .Padrao(L("'0'"))
        .Separador(L("Informações Sobre Serviço de Construção Civil"));
    r.Campo(L("CODIGOOBRACONTRUCAOCIVIL")).Label(L("Código Obra"));
    r.Campo(L("ARTCONTRUCAOCIVIL")).Label(L("Código ART"));

    // Written by the NFS-e processes.
    r.Campo(L("NFSESTATUS"))
        .Label(L("Status NFSe"))
        .Combo({L("Normal=1"), L("Cancelada=2"), L("Cancelamento Solicitado=3")})
        .Separador(L("Informações NFSe"));
    r.Campo(L("NFSECODIGOVERIF")).Label(L("Código Verificação NFSe"));
    r.Campo(L("NFSEDATAEMISSAO")).Label(L("Data Emissão NFSe"));
    r.Campo(L("NFSENUMERO")).Label(L("Número NFSe"));
    r.Campo(L("NFSECANCELAMENTODATA")).Label(L("Data Cancelamento NFSe"));
    r.Campo(L("NFSECODIGOVERIFCANCEL")).Label(L("Código Verificação NFSe Cancelamento"));
}

} // namespace

TnRecursoDM TKalvoDMSERVICONOTACOMPLEM::Recurso()
{
    // CadCons names the browse here, and the browse names this entity in return, so the two
    // resources must be renamed together.
    TnRecursoDM r;
    r.Tabela = L("SERVICONOTACOMPLEM");
    r.Caption = L("Complemento Nota Fiscal - RPS");
    r.CadCons = L("KalvoDCServicoNotaComplem");
    r.DefAdic.Ordem = L("CodigoEscrit, SerieNS, NumeroNS");
    r.Menu({7}, L("02 Movimentos\\02 Faturamento"), L("Complemento Nota Fiscal - RPS"), 14);
    DeclararCampos(r);
    return r;
}

void TKalvoDMSERVICONOTACOMPLEM::DataModuleCreate()
{
    // The base runs first, so that the field looked up on the next line can already exist.
    TnDMClientDataSet::DataModuleCreate();
    Campo(L("NFSECODIGOVERIFCANCEL"))->SetDisplayWidth(50);
}

void TKalvoDMSERVICONOTACOMPLEM::AntesConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    // Taken by reference, so the append changes the field's own list. The test before it keeps the
    // entry single when the form is configured again on the same module.
    QStringList &lista = Campo(L("REGIMEESPECIALTRIBUTACAO"))->Definicao().DicListaProperty;
    if (!lista.contains(L("dd=2")))
        lista.append(L("dd=2"));
}

void TKalvoDMSERVICONOTACOMPLEM::DepoisConfigurar(TnFormModel &form)
{
    // After the base has configured the form, the three switch rules bring the enabled state in
    // line with the current record, and the layout version is stored last. Later changes reach the
    // same rules through ConfigurarAutoValor.
    TnDMClientDataSet::DepoisConfigurar(form);
    RegraRPSSubstituido();
    RegraConstrucaoCivil();
    RegraIntermediario();
    ConfigurarCamposNFSe();
}

int TKalvoDMSERVICONOTACOMPLEM::SistemaNFSe() const
{
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    // The order of the test matters: the field's value is looked at only when the dataset is
    // active. A closed dataset and an empty office both count as having no system.
    if (!nClientDataSet()->Active() || escrit->IsNull())
        return nSistemaNFSe::Nenhum;
    return PegarSistemaNFSeEscritorio(escrit->AsInteger(), &Conexao());
}

int TKalvoDMSERVICONOTACOMPLEM::VersaoLayoutNFSe() const
{
    // SistemaNFSe comes last, so its lookup is made only once an office is present. Any system
    // other than 21 ends here with 0.
    if (!nClientDataSet()->Active() || Campo(L("CODIGOESCRIT"))->IsNull() || SistemaNFSe() != 21)
        return 0;
    // With an incomplete key there is no invoice to look up, so the first layout is assumed.
    if (Campo(L("SERIENS"))->IsNull() || Campo(L("NUMERONS"))->IsNull())
        return 1;
    // The issue date belongs to the invoice, not to the complement, so it is fetched from
    // SERVICONOTA by the same three-part key. The values must stay in the order of the question
    // marks in the condition.
    const QVariant emissao = nDMSQLDataSet::PegarValorCampo(
        L("SERVICONOTA"), L("DATAEMISSAONS"), L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
        {Campo(L("CODIGOESCRIT"))->AsInteger(), Campo(L("SERIENS"))->AsString(), Campo(L("NUMERONS"))->AsInteger()},
        &Conexao());
    // Without an issue date the answer stays at the first layout.
    if (nValor::IsNull(emissao))
        return 1;
    // The start date itself is included: an invoice of 22/02/2015 gives 1, one of 23/02/2015 gives
    // 2.
    return nValor::AsDate(emissao, L("DATAEMISSAONS")) >= kInicioLayout2Sistema21 ? 2 : 1;
}

void TKalvoDMSERVICONOTACOMPLEM::ConfigurarCamposNFSe()
{
    FConfiguradorCriado = true;
    // Keeps the computed version so that VersaoLayoutConfigurada can report it without another
    // query. The stored value does not follow the record by itself; it changes only when this
    // method runs.
    FVersaoLayout = VersaoLayoutNFSe();
}

void TKalvoDMSERVICONOTACOMPLEM::RegraRPSSubstituido()
{
    TnClientDataSet *ds = nClientDataSet();
    // An empty dataset in browse state has no record whose switch could be read, so the fields
    // keep their state. An empty dataset that is inserting does go on, since the new record
    // already has a switch value.
    if (!ds->Active() || (ds->IsEmpty() && ds->State() == dsBrowse))
        return;
    const bool ligado = Campo(L("RPSSUBSTITUIDO"))->AsString() == L("1");
    for (const QString &c : kCamposRPS)
        EdEnabledField(c, ligado);
}

void TKalvoDMSERVICONOTACOMPLEM::RegraIntermediario()
{
    // A closed dataset counts as "off", and the switch is not read in that case. An empty switch
    // is also "off", as only the text "1" enables the fields.
    const bool ligado = nClientDataSet()->Active() && Campo(L("INTERMSERVICO"))->AsString() == L("1");
    for (const QString &c : kCamposIntermediario)
        EdEnabledField(c, ligado);
}

void TKalvoDMSERVICONOTACOMPLEM::RegraConstrucaoCivil()
{
    // Follows the intermediary rule: closed, empty or anything but "1" disables both fields.
    const bool ligado = nClientDataSet()->Active() && Campo(L("CONSTRUCAOCIVIL"))->AsString() == L("1");
    for (const QString &c : kCamposObra)
        EdEnabledField(c, ligado);
}

void TKalvoDMSERVICONOTACOMPLEM::ConfigurarAutoValor(TnField *sender)
{
    // Reached from the change handlers with the field that changed. An office change copies
    // defaults into the record, while a change of a switch only re-evaluates which fields are
    // enabled.
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    const TnDataSetState st = nClientDataSet()->State();
    if (EhCampo(sender, "CODIGOESCRIT")) {
        // The office branch needs a record being inserted or edited, a filled office and a known
        // CFGESCRITORIO table; otherwise it leaves the record as it is.
        const TnTableDef *cfg = TnSchema::Instance().Find(L("CFGESCRITORIO"));
        if ((st != dsInsert && st != dsEdit) || sender->IsNull() || !cfg)
            return;
        // Only columns the schema knows go into the select, since naming a column that the table
        // lacks would make the whole query fail. If none is left there is nothing to ask for.
        QStringList colunas;
        for (const QString &c : kPadroesEscritorio)
            if (cfg->FindColumn(c))
                colunas << c;
        if (colunas.isEmpty())
            return;
        // The column names joined into the text come from the constant list above; the office code
        // is passed as a parameter.
        Nutildb::TnSQLResult ds =
            Nutildb::AbrirSQL(L("select %1 from CFGESCRITORIO where CODIGOESCRIT = ?").arg(colunas.join(L(", "))),
                              {sender->AsInteger()}, &Conexao());
        if (ds->IsEmpty())
            return;
        // An empty default does not erase the record's value, but a filled one replaces it, also
        // while editing. If the office has nature 1 and no regime, the nature becomes 1 and the
        // regime stays as it was.
        for (const QString &c : colunas) {
            const TnField *valor = ds->FieldByName(c);
            if (!valor->IsNull())
                Campo(c)->SetValue(valor->Value());
        }
    } else if (EhCampo(sender, "RPSSUBSTITUIDO")) {
        RegraRPSSubstituido();
    } else if (EhCampo(sender, "CONSTRUCAOCIVIL")) {
        RegraConstrucaoCivil();
    } else if (EhCampo(sender, "INTERMSERVICO")) {
        RegraIntermediario();
    }
}

void TKalvoDMSERVICONOTACOMPLEM::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // A null sender stands for all fields, so it passes this test and the next. The office is
    // tested as well as the CNAE field because the office decides the NFS-e system, and with
    // BethaVersao2 the CNAE code is disabled.
    if (!sender || EhCampo(sender, "CODIGOCNAESERVICO") || EhCampo(sender, "CODIGOESCRIT"))
        EdEnabledField(L("CODIGOCNAESERVICO"), SistemaNFSe() != nSistemaNFSe::BethaVersao2);
    if (!sender || EhCampo(sender, "RPSSUBSTITUIDO"))
        RegraRPSSubstituido();
}

void TKalvoDMSERVICONOTACOMPLEM::nClientDataSetFieldChange(TnField *field)
{
    // The base handles the change first, then the field name selects at most one handler. A new
    // field with its own reaction needs a branch here.
    TnDMClientDataSet::nClientDataSetFieldChange(field);
    if (EhCampo(field, "CODIGOESCRIT"))
        nClientDataSetCODIGOESCRITChange(field);
    else if (EhCampo(field, "RPSSUBSTITUIDO"))
        nClientDataSetRPSSUBSTITUIDOChange(field);
    else if (EhCampo(field, "INTERMSERVICO"))
        nClientDataSetINTERMSERVICOChange(field);
    else if (EhCampo(field, "CONSTRUCAOCIVIL"))
        nClientDataSetCONSTRUCAOCIVILChange(field);
}

void TKalvoDMSERVICONOTACOMPLEM::nClientDataSetCODIGOESCRITChange(TnField *sender)
{
    ConfigurarAutoValor(sender);
    // The null sender comes from nClientDataSetAfterScroll: moving to another record copies no
    // defaults, but computes the layout version again if an office and a form are present.
    if (!sender && !Campo(L("CODIGOESCRIT"))->IsNull() && Form())
        ConfigurarCamposNFSe();
}

void TKalvoDMSERVICONOTACOMPLEM::nClientDataSetRPSSUBSTITUIDOChange(TnField *sender)
{
    ConfigurarAutoValor(sender);
}
void TKalvoDMSERVICONOTACOMPLEM::nClientDataSetINTERMSERVICOChange(TnField *sender)
{
    ConfigurarAutoValor(sender);
}
void TKalvoDMSERVICONOTACOMPLEM::nClientDataSetCONSTRUCAOCIVILChange(TnField *sender)
{
    ConfigurarAutoValor(sender);
}

void TKalvoDMSERVICONOTACOMPLEM::nClientDataSetAfterScroll()
{
    TnDMClientDataSet::nClientDataSetAfterScroll();
    // Null says that the record changed and not the office field, which keeps the office defaults
    // from overwriting the values of a record that is merely being visited.
    nClientDataSetCODIGOESCRITChange(nullptr);
    // Each record has its own switch, so the replaced-RPS fields are set again for the one just
    // reached.
    RegraRPSSubstituido();
}

KALVO_REGISTER_CLASS(TKalvoDMSERVICONOTACOMPLEM);

// ---------------------------------------------------------------- browse

TnRecursoDM TKalvoDCSERVICONOTACOMPLEM::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICONOTACOMPLEM");
    r.TipoForm = ntfConGrid;
    r.Caption = L("Complemento Nota Fiscal - RPS");
    r.OrdemCaption = L("Drunvel");
    r.CadCons = L("KalvoDMServicoNotaComplem");
    r.nLogChanges = false;
    // The index covers the same three columns, in the same order, as ChavePrimaria.
    r.Indexs.append({L("CODIGOTIPODOCUMENTO"), L("CODIGOESCRIT;SERIENS;NUMERONS")});
    r.Menu({0, 7}, L("01 Cadastros"), L("Complemento Nota Fiscal - RPS"), 30);
    // Applies to the menu entry added by the line above, so it has to stay directly after that
    // call.
    r.DefAdic.Menus.last().criarMenu = false;
    DeclararCampos(r);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCSERVICONOTACOMPLEM);
