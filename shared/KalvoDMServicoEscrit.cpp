// Office services: table, resource, defaults, previous value, tax-base flags and the rules on grouping and revenue
// account.
#include "shared/KalvoDMServicoEscrit.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/nfse/SistemaNFSe.h"

namespace
{

// A namespace-scope object, so the declaration is made during static initialisation, before main
// runs. Default applies to the column declared just before it, so TIPOSERVICO and FORMAQTDADE each
// get 1 and moving either line would change its column. Recurso and the methods below address the
// columns by these same names as plain strings, so a rename has to be made in all of those places.
TnTableDeclarer gServicoEscrit([] {
    return TnTableDef(L("SERVICOESCRIT"))
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .String(L("DESCRSERVICOESCRIT"), 50, true)
        .String(L("COMPLDESCRSERVICOESCRIT"), 50)
        .String(L("UNIDSERVICOESCRIT"), 4)
        .Numeric(L("VALORSERVICOESCRIT"), 18, 2, true)
        .SmallInt(L("TIPOSERVICO"), true)
        .Default(L("1"))
        .Char(L("IRRF"), 1, true)
        .Char(L("PIS"), 1, true)
        .Char(L("COFINS"), 1, true)
        .Char(L("CSLL"), 1, true)
        .Char(L("ISS"), 1, true)
        .Char(L("INSS"), 1, true)
        .Char(L("HONORARIOSALARIO"), 1, true)
        .Integer(L("CODIGOCAIXAPLANO"))
        .String(L("CODIGOMUNICIPAL"), 15)
        .String(L("CODIGOATIVFEDERAL"), 9)
        .SmallInt(L("CODIGOSERVICOESCRITAGRUP"))
        .SmallInt(L("FORMAQTDADE"), true)
        .Default(L("1"))
        .Char(L("INTEGRACAOFISCAL"), 1)
        .Numeric(L("VALORANTSERVICOESCRIT"), 18, 2)
        .Char(L("USALEITRANSPARENCIA"), 1)
        .Integer(L("CODIGOLEITRANSP"))
        .Numeric(L("ALIQUOTALEITRANSP"), 18, 2)
        .Integer(L("CODIGOSERVICOIBPT"))
        .Key({L("CODIGOSERVICOESCRIT")});
});

// Each entry is caption=stored value. The stored "0" and "1" are the same texts that the
// TIPOSERVICO handler writes into the flags and that ConfigurarTransparencia compares with.
const QStringList kSimNao = {QStringLiteral("Não=0"), QStringLiteral("Sim=1")};

// Tolerates a null field and answers false, so callers for which a null sender means the whole
// record test for it separately. The comparison ignores case.
bool Eh(const TnField *f, const char *name)
{
    return f && f->FieldName().compare(L(name), Qt::CaseInsensitive) == 0;
}

} // namespace

// The seven tax-base flags that follow the service type as one set. The list is built once and
// shared by reference; each name must also be a column of SERVICOESCRIT, because the TIPOSERVICO
// handler looks each one up as a field.
const QStringList &TKalvoDMServicoEscrit::FlagsBase()
{
    static const QStringList flags = {L("IRRF"), L("PIS"),  L("COFINS"),          L("CSLL"),
                                      L("ISS"),  L("INSS"), L("HONORARIOSALARIO")};
    return flags;
}

// Builds the description from constants and returns it by value, without touching the database. A
// field chain can end in just one assignment, such as a hint; fields that need more than one bind
// the reference c in a block of their own, which keeps it from being used for the next field.
TnRecursoDM TKalvoDMServicoEscrit::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICOESCRIT");
    r.Caption = L("Serviços");
    r.CadCons = L("KalvoDCServicoEscrit");
    r.Relatorios = {L("KalvoRRServicoEscrit")};
    r.DefAdic.Ordem = L("CodigoServicoEscrit");
    r.Menu({7}, L("02 Cadastros\\35 Serviços"), L("Serviços"), 5);

    // The range 1 to 9999 and its message are repeated in ValidarDado, so a change of limit has to
    // be made in both places.
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Label(L("Código"))
        .Requerido()
        .Dicionario(L("CODIGOSERVICOESCRIT"))
        .AutoIncrementar()
        .Faixa(1, 9999)
        .ConstraintErrorMessage = L("Código do serviço inválido!");
    r.Campo(L("DESCRSERVICOESCRIT")).Label(L("Descrição")).Requerido().Definicao.Hint = L("Descrição do serviço");
    {
        TnCampoRecurso &c = r.Campo(L("COMPLDESCRSERVICOESCRIT")).Label(L("Complemento descrição serviço"));
        c.Definicao.Hint = L("Inserir informações complementares na descrição do serviço");
        // Handlers are bound by name as text, here and in the two OnChange assignments below. The
        // compiler does not check them, so renaming a method means changing its string too.
        c.Definicao.OnButtonClick = L("nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick");
    }
    r.Campo(L("UNIDSERVICOESCRIT")).Label(L("Unidade")).Definicao.Hint = L("Unidade de medida do serviço");
    r.Campo(L("VALORSERVICOESCRIT")).Label(L("Valor")).Requerido().Formato(L("#,##0.00")).Definicao.Hint =
        L("Valor do serviço");
    {
        // Ordinary services have positive types, discounts and credits negative ones. The value -2
        // is also tested in the change handler, where it clears the tax-base flags.
        TnCampoRecurso &c = r.Campo(L("TIPOSERVICO"))
                                .Label(L("Tipo Serviço"))
                                .Requerido()
                                .Padrao(L("1"))
                                .Combo({L("Faturamento (Normal)=1"), L("Ressarcimento=2"), L("Bonificação/Desconto=-1"),
                                        L("Troco/Crédito Mês Anterior=-2")});
        c.Definicao.OnChange = L("nClientDataSetTIPOSERVICODefIntChange");
    }
    // The default is the quoted literal '1' because the flag is a Char column, while the SmallInt
    // TIPOSERVICO takes a bare 1.
    r.Campo(L("IRRF"))
        .Label(L("IRRF"))
        .Requerido()
        .Padrao(L("'1'"))
        .Dicionario(L("IRRF"))
        .Combo(kSimNao)
        .Definicao.Hint = L("Informe se o IRRF deve fazer parte da base de cálculo");
    r.Campo(L("PIS")).Label(L("PIS")).Requerido().Dicionario(L("CLIENTE_PIS")).Combo(kSimNao);
    r.Campo(L("COFINS")).Label(L("COFINS")).Requerido().Dicionario(L("COFINS")).Combo(kSimNao);
    r.Campo(L("CSLL")).Label(L("CSLL")).Requerido().Dicionario(L("CSLL")).Combo(kSimNao);
    r.Campo(L("ISS")).Label(L("ISS")).Requerido().Padrao(L("'1'")).Dicionario(L("ISS")).Combo(kSimNao).Definicao.Hint =
        L("Informe se o ISS deve fazer parte da base de cálculo");
    r.Campo(L("INSS"))
        .Label(L("INSS"))
        .Requerido()
        .Padrao(L("'1'"))
        .Dicionario(L("INSS"))
        .Combo(kSimNao)
        .Definicao.Hint = L("Informe se o INSS deve fazer parte da base de cálculo");
    r.Campo(L("HONORARIOSALARIO"))
        .Label(L("Honorário Balanço"))
        .Requerido()
        .Dicionario(L("HONORARIOBALANCO"))
        .Combo(kSimNao)
        .Definicao.Hint = L("Honorário de balanço do serviço");
    r.Campo(L("CODIGOCAIXAPLANO"))
        .Label(L("Conta Receita"))
        .Dicionario(L("CODIGOCAIXAPLANO"))
        .Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA"));
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOMUNICIPAL"))
                                .Label(L("Código Municipal"))
                                .Lookup(L("DrunvelDCServicoMunicipal"), L("codigo"), L("codigo"));
        c.Definicao.Hint = L("Código Municipal");
    }
    r.Campo(L("CODIGOATIVFEDERAL")).Label(L("Código CNAE")).Dicionario(L("CODIGOATIVFEDERAL"));
    {
        // Points back to the same table: the service chosen here is the group this one belongs to.
        // ValidarDado refuses the record itself and any service that already belongs to another
        // group.
        TnCampoRecurso &c = r.Campo(L("CODIGOSERVICOESCRITAGRUP"))
                                .Label(L("Serviço agrupamento"))
                                .Dicionario(L("CODIGOSERVICOESCRIT"))
                                .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"));
        c.Definicao.LinkKeyFields = L("CODIGOSERVICOESCRITAGRUP");
        c.Definicao.OnChange = L("nClientDataSetCODIGOSERVICOESCRITAGRUPDefIntChange");
    }
    r.Campo(L("FORMAQTDADE")).Label(L("Quantidade")).Requerido().Combo({L("Somar=1"), L("Ignorar=0")});
    r.Campo(L("INTEGRACAOFISCAL"))
        .Label(L("Forma Integração Fiscal"))
        .Combo({L("Isentas=I"), L("Outras=O")})
        .Definicao.Hint = L("Informar a forma como deve ser integrado esse serviço no movimento fiscal");
    {
        // Not typed by the user: nClientDataSetBeforePost fills it, and ConfigurarCampo disables
        // the editor again each time it runs with a form.
        TnCampoRecurso &c = r.Campo(L("VALORANTSERVICOESCRIT")).Label(L("Valor anterior")).Formato(L("#,##0.00"));
        c.Definicao.Hint = L("Valor anterior do serviço");
        c.Definicao.Enabled = false;
    }
    r.Campo(L("USALEITRANSPARENCIA"))
        .Label(L("Incidência Lei Transparência"))
        .Dicionario(L("DICSIMNAO"))
        .Combo(kSimNao)
        .Separador(L("Configuração Lei da Transparência"));
    r.Campo(L("CODIGOLEITRANSP"))
        .Label(L("Lei Transparência"))
        .Dicionario(L("CODIGOLEITRANSP"))
        .Separador(L("Configuração Lei da Transparência"))
        .Lookup(L("KalvoDCLeiTransparenciaUsuario"), L("CODIGOLEITRANSP"));
    r.Campo(L("ALIQUOTALEITRANSP")).Label(L("Alíquota (%)")).Dicionario(L("DICVALOR"));
    r.Campo(L("CODIGOSERVICOIBPT"))
        .Label(L("Serviço IBPT"))
        .Dicionario(L("CODIGOSERVICOIBPT"))
        .Separador(L("Índice IBPT"))
        .Lookup(L("KalvoDCLEITRANSPSERVICO"), L("CODIGOSERVICOIBPT"), L("DESCRSERVICOIBPT"));
    return r;
}

void TKalvoDMServicoEscrit::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    // The field is required, yet its editor stays disabled until a grouping service is filled in,
    // so a new record has to start with a value: 1, "Somar".
    Campo(L("FORMAQTDADE"))->SetAsInteger(1);
}

void TKalvoDMServicoEscrit::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    const TnDataSetState st = nClientDataSet()->State();
    TnField *integracao = Campo(L("INTEGRACAOFISCAL"));
    // The column accepts null, so a record may arrive with it blank; it then becomes "O" (Outras).
    // The state test keeps mere browsing from writing to the record.
    if ((st == dsEdit || st == dsInsert) && integracao->AsString().trimmed().isEmpty())
        integracao->SetAsString(L("O"));
}

void TKalvoDMServicoEscrit::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    // Only an edit has an earlier stored value; an inserted record leaves VALORANTSERVICOESCRIT as
    // it is.
    if (nClientDataSet()->State() != dsEdit)
        return;
    // The previous value is the one stored, kept only when the value really changes.
    const TnField *valor = Campo(L("VALORSERVICOESCRIT"));
    const QVariant antigo = valor->OldValue();
    if (antigo.isNull() || valor->IsNull())
        return;
    // The stored value is converted so that both sides compare as decimals; if the conversion
    // fails, nothing is recorded. Example: stored 100.00 changed to 120.00 puts 100.00 in
    // VALORANTSERVICOESCRIT, and a later edit of the description alone leaves that 100.00 in
    // place.
    const std::optional<Decimal> lido = Decimal::FromVariant(antigo);
    if (lido && !(valor->AsDecimal() == *lido))
        Campo(L("VALORANTSERVICOESCRIT"))->SetValue(antigo);
}

void TKalvoDMServicoEscrit::nClientDataSetTIPOSERVICODefIntChange()
{
    const TnField *tipo = Campo(L("TIPOSERVICO"));
    // Only type -2 sets the flags to "0"; a null type and all other values, -1 included, give "1".
    // The loop overwrites all seven flags, so choices made by hand are lost whenever the type
    // changes: going from 1 to -2 and back leaves them all at "1".
    const QString flag = !tipo->IsNull() && tipo->AsInteger() == -2 ? L("0") : L("1");
    for (const QString &f : FlagsBase())
        Campo(f)->SetAsString(flag);
}

void TKalvoDMServicoEscrit::nClientDataSetCODIGOSERVICOESCRITAGRUPDefIntChange()
{
    // FORMAQTDADE can be edited only while a grouping service is present, a link that
    // ConfigurarCampo keeps, so the change is passed on to the configuration of this field.
    ChecarConfigurarCampo(Campo(L("CODIGOSERVICOESCRITAGRUP")));
}

void TKalvoDMServicoEscrit::nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick()
{
    TnClientDataSet *ds = nClientDataSet();
    // With no record there is nothing to append to, except while a new one is being inserted.
    if (ds->IsEmpty() && ds->State() != dsInsert)
        return;
    QStringList lista = {L("Data emissão [DICDATAEMISSAO]"), L("Data base [DICDATABASE]")};
    lista.sort();
    QString escolhido;
    if (!Ndialogs::nInputQueryListBox(L("Dicionários"), lista, escolhido))
        return;
    // Edit mode is entered only after a choice is made, so cancelling the dialog leaves the
    // record's state untouched.
    if (ds->State() != dsEdit && ds->State() != dsInsert)
        ds->Edit();
    const qsizetype abre = escolhido.indexOf(u'[');
    if (abre < 0)
        return;
    TnField *compl_ = Campo(L("COMPLDESCRSERVICOESCRIT"));
    // Only the part from the bracket on is appended: "Data base [DICDATABASE]" adds
    // "[DICDATABASE]", 13 characters. With a size of 50 and 40 characters already there, the
    // result would be 53 and the exception leaves the old text in place.
    const QString novo = compl_->AsString() + escolhido.mid(abre);
    // The field keeps its size: a token that does not fit is refused rather than cut.
    if (compl_->Size() > 0 && novo.size() > compl_->Size())
        throw EnField(L("COMPLDESCRSERVICOESCRIT"),
                      L("O complemento da descrição não comporta o dicionário escolhido."));
    compl_->SetAsString(novo);
}

void TKalvoDMServicoEscrit::nClientDataSetFieldChange(TnField *field)
{
    TnDMClientDataSet::nClientDataSetFieldChange(field);
    if (Eh(field, "USALEITRANSPARENCIA"))
        ConfigurarTransparencia();
}

void TKalvoDMServicoEscrit::ConfigurarTransparencia()
{
    // Only editors are switched here, so without a form there is nothing to do.
    if (!Form())
        return;
    const QString usa = Campo(L("USALEITRANSPARENCIA"))->AsString().trimmed();
    // Blank counts as yes, since the column accepts null; any other value than "1" disables the
    // three fields. Their contents are kept, not cleared.
    const bool habilita = usa.isEmpty() || usa == L("1");
    for (const char *f : {"CODIGOLEITRANSP", "ALIQUOTALEITRANSP", "CODIGOSERVICOIBPT"})
        EdEnabledField(L(f), habilita);
}

bool TKalvoDMServicoEscrit::CnaeEditavel() const
{
    // The office's NFS-e system comes from the office's NFS-e configuration; the
    // federal activity code is typed only for system 82.
    if (nHostModule() != 7)
        return false;
    // Code 0 is taken as no active office and ends the test before the NFS-e configuration is
    // looked up.
    const int escrit = nCodigoEscritAtivo();
    return escrit != 0 && PegarSistemaNFSeEscritorio(escrit, &Conexao()) == nSistemaNFSe::BethaVersao2;
}

void TKalvoDMServicoEscrit::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (!Form())
        return;
    // Runs on every call, whichever field is the sender, so the quantity editor follows the
    // grouping field at once. The two conditional parts below run only for a null sender or for
    // their own field.
    EdEnabledField(L("FORMAQTDADE"), !Campo(L("CODIGOSERVICOESCRITAGRUP"))->AsString().trimmed().isEmpty());
    EdEnabledField(L("VALORANTSERVICOESCRIT"), false);
    if (!sender || Eh(sender, "USALEITRANSPARENCIA"))
        ConfigurarTransparencia();
    // Decided with the record; a change of another field leaves it as it is.
    if (!sender || Eh(sender, "CODIGOATIVFEDERAL"))
        EdEnabledField(L("CODIGOATIVFEDERAL"), CnaeEditavel());
}

void TKalvoDMServicoEscrit::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
}

// Stops at the first broken rule by throwing an EnField that names the field concerned. The tests
// on the record itself come before those that query the database, and the revenue account comes
// last because its checks end in early returns; a rule added after them would be skipped in those
// cases.
void TKalvoDMServicoEscrit::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const TnField *codigo = Campo(L("CODIGOSERVICOESCRIT"));
    // A null code passes here and also skips the comparison with the grouping code below.
    if (!codigo->IsNull() && (codigo->AsInteger() < 1 || codigo->AsInteger() > 9999))
        throw EnField(L("CODIGOSERVICOESCRIT"), L("Código do serviço inválido!"));

    const TnField *agrup = Campo(L("CODIGOSERVICOESCRITAGRUP"));
    if (!agrup->IsNull()) {
        const int g = agrup->AsInteger();
        if (!codigo->IsNull() && codigo->AsInteger() == g)
            throw EnField(L("CODIGOSERVICOESCRITAGRUP"),
                          L("O código para Serviço e Serviço Agrupamento devem ser diferentes!"));
        // Looks up whether the chosen group is itself grouped. Example: service 5 may be grouped
        // in 3 while 3 has no group, but if 3 is already grouped in 8 the record is refused with 3
        // in the message.
        const QVariant doGrupo = nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("CODIGOSERVICOESCRITAGRUP"),
                                                                L("CODIGOSERVICOESCRIT = ?"), {g}, &Conexao());
        if (!doGrupo.isNull())
            throw EnField(
                L("CODIGOSERVICOESCRITAGRUP"),
                L("O Serviço %1 não pode ser usado pois ele também está sendo agrupado em outro Serviço!").arg(g));
    }

    // The revenue account must be an analytic account of the chart, outside a group of type 1.
    const TnField *conta = Campo(L("CODIGOCAIXAPLANO"));
    // The account is optional, and without the FPRCONTA table in the schema there is no chart to
    // check it against; both cases accept the record.
    if (conta->IsNull() || !TnSchema::Instance().Find(L("FPRCONTA")))
        return;
    const QVariant lida = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA, CLASSIFCONTA"),
                                                         L("CODIGOCONTA = ?"), {conta->AsInteger()}, &Conexao());
    if (lida.isNull())
        throw EnField(L("CODIGOCAIXAPLANO"), L("Conta não cadastrada."));
    // Two columns were requested in one read, so the value is a list in the order of the request:
    // TIPOCONTA first, CLASSIFCONTA second.
    const QVariantList valores = lida.toList();
    if (valores.value(0).toInt() == 1)
        throw EnField(L("CODIGOCAIXAPLANO"), L("A conta informada é sintética: informe uma conta analítica."));
    const QString classif = valores.value(1).toString().trimmed();
    // The group digit names a column: only 1 to 9 can reach the statement.
    if (classif.isEmpty() || classif.at(0) < u'1' || classif.at(0) > u'9' ||
        !TnSchema::Instance().Find(L("FPRCFGCONTA")))
        return;
    // The first character of the classification selects the configuration column: "3.1.02" leads
    // to TIPOGRUPO3. A column name cannot be passed as a query parameter, so it becomes part of
    // the statement text, which is why the digit is restricted above.
    const QString coluna = L("TIPOGRUPO") + classif.at(0);
    const TnTableDef *cfg = TnSchema::Instance().Find(L("FPRCFGCONTA"));
    // A group without a column of its own in the configuration table carries no restriction, so
    // the account is accepted.
    if (!cfg->FindColumn(coluna))
        return;
    // Read without a filter or parameters. Only the value 1 refuses the account; a null converts
    // to 0 and passes.
    if (nDMSQLDataSet::PegarValorCampo(L("FPRCFGCONTA"), coluna, QString(), {}, &Conexao()).toInt() == 1)
        throw EnField(
            L("CODIGOCAIXAPLANO"),
            L("O grupo %1 do plano de contas não pode ser usado como conta de receita do serviço.").arg(classif.at(0)));
}

KALVO_REGISTER_CLASS(TKalvoDMServicoEscrit);
