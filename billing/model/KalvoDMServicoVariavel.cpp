// Variable services: one occurrence of a billable service for a client, waiting for the client's next invoice (entity
// and table).
#include "billing/model/KalvoDMServicoVariavel.h"

#include "billing/model/KalvoDMServicoFixo.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/modules/Selecao.h"
#include "framework/users/Rights.h"

namespace
{

// SERIENS, NUMERONS and SEQSERVNOTAITEM link the row to the invoice item that
// billed it (null until invoiced); SEQLCTO/SEQUENCIACAIXA to a cash entry.
TnTableDeclarer gServicoVariavel([] {
    // SEQSERVVAR closes the key so that a client can get the same service more than once on one
    // date: the first occurrence takes 1, the second 2. Being a SMALLINT, it cannot pass 32767.
    // The invoice columns stay out of the key and accept null, because a row exists before any
    // invoice bills it; the index on them finds the rows of a given invoice.
    return TnTableDef(L("SERVICOVARIAVEL"))
        .SmallInt(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .Date(L("DATASERVVAR"), true)
        .SmallInt(L("SEQSERVVAR"), true)
        .Char(L("SERIENS"), 4)
        .Integer(L("NUMERONS"))
        .SmallInt(L("SEQSERVNOTAITEM"))
        .Numeric(L("QTDADESERVVAR"), 18, 2)
        .Numeric(L("VALORUNITSERVVAR"), 18, 2)
        .Numeric(L("VALORTOTALSERVVAR"), 18, 2)
        .String(L("OBSERVSERVVAR"), 50)
        .SmallInt(L("SITANTECIPACAO"))
        .Default(L("1"))
        .Integer(L("SEQLCTO"))
        .SmallInt(L("CODIGOUSUARIO"))
        .DateTime(L("DATAHORALCTO"))
        .SmallInt(L("ORIGEMDADO"))
        .String(L("CHAVEPGTOANTECIP"), 16)
        .String(L("CHAVEORIGEM"), 20)
        .Numeric(L("VALORANTERIORUNITSERVVAR"), 18, 2)
        .Integer(L("SEQUENCIACAIXA"))
        .Key({L("CODIGOESCRIT"), L("CODIGOCLIENTE"), L("CODIGOSERVICOESCRIT"), L("DATASERVVAR"), L("SEQSERVVAR")})
        .Index(L("IXSERVICOVARIAVELNOTA"), {L("CODIGOESCRIT"), L("SERIENS"), L("NUMERONS")});
});

// Instance name of the copy of this module that serves the cash-entry items.
// nClientDataSetAfterPost accepts it alone or appended to the module name, in any letter case.
const QString kInstanciaCaixaItem = QStringLiteral("_CaixaItem");
const QString kMsgVinculoNotaExcluir =
    QStringLiteral("Serviço já vinculado com Nota Fiscal. Não pode-se excluir o mesmo.");
const QString kMsgVinculoNotaAlterar =
    QStringLiteral("Serviço já vinculado com Nota Fiscal. Não pode-se alterar o mesmo.");

// True while the row is open for change, whether new or existing. The exit handlers test it first
// because focus can leave a field while the user is only browsing, when nothing may be written.
bool Editando(const TnClientDataSet *ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

// A field that the form shows read-only but that the module itself writes.
TnCampoRecurso &SomenteLeitura(TnCampoRecurso &c)
{
    // Changes the definition in place and hands back the same reference, so a call can wrap a
    // whole chain of field settings and the caller can go on setting the result.
    c.Definicao.Enabled = false;
    return c;
}

} // namespace

// Two attempts share one statement: first the preferred sequence, if one was given, then the next
// free number. Both bind the same values and differ only in the fifth one, the sequence.
int KalvoInserirServicoVariavel(const TnNovoServicoVariavel &sv, TnDMConexao *con)
{
    TnDMConexao &c = con ? *con : nDMConexao();
    QStringList colunas{L("CODIGOESCRIT"), L("CODIGOCLIENTE"), L("CODIGOSERVICOESCRIT"), L("DATASERVVAR"),
                        L("SEQSERVVAR")};
    // The empty QVariant at index 4 holds the place of SEQSERVVAR. Both attempts fill it by that
    // index, so the five key columns must keep this order and stay ahead of the optional ones.
    QVariantList valores{sv.CodigoEscrit, sv.CodigoCliente, sv.CodigoServicoEscrit, sv.DataServVar, QVariant()};
    bool usuario = false, quando = false;
    // Notes whether the caller already gave the user or the time, ignoring case, because adding
    // either again below would name the same column twice in the insert.
    for (const auto &[nome, valor] : sv.Colunas) {
        usuario = usuario || nome.compare(L("CODIGOUSUARIO"), Qt::CaseInsensitive) == 0;
        quando = quando || nome.compare(L("DATAHORALCTO"), Qt::CaseInsensitive) == 0;
        colunas << nome;
        valores << valor;
    }
    if (!usuario) {
        colunas << L("CODIGOUSUARIO");
        valores << c.CodigoUsuario();
    }
    if (!quando) {
        // Drops the milliseconds, so 10:15:30.482 is stored as 10:15:30.
        const QDateTime agora = QDateTime::currentDateTime();
        colunas << L("DATAHORALCTO");
        valores << agora.addMSecs(-agora.time().msec());
    }
    // One question mark per column: five key columns plus user and time give seven of each. The
    // values are bound, but the names in Colunas go into the statement as they come, so they must
    // be real columns of SERVICOVARIAVEL.
    const QString sql = L("insert into SERVICOVARIAVEL (%1) values (%2)")
                            .arg(colunas.join(L(", ")), QStringList(colunas.size(), L("?")).join(L(", ")));
    if (sv.SeqPreferida > 0) {
        // The savepoint confines a failed insert to itself. Without it a key clash could cost the
        // caller the work already done in the same transaction, and some databases refuse further
        // statements after an error until a rollback.
        TnTransacao t(c);
        TnSavepoint sp(c);
        try {
            QVariantList v = valores;
            v[4] = sv.SeqPreferida;
            Nutildb::ExecutarSQLDireto(sql, v, &c);
            sp.Release();
            t.Commit();
            return sv.SeqPreferida;
        } catch (const EnKeyClash &) {
            // The sequence is taken: undo only this attempt, close the transaction level normally
            // and fall through to the next free number. Other exceptions are not caught here and
            // reach the caller.
            sp.RollbackTo();
            sp.Release();
            t.Commit();
        }
    }
    // The condition repeats the first four key columns, so each office, client, service and date
    // has its own numbering. The upper limit is the largest value a SMALLINT holds.
    const qint64 seq = nDMSQLDataSet::nProximoCodigoSeguro(
        L("SERVICOVARIAVEL"), L("SEQSERVVAR"),
        L("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ?"),
        {sv.CodigoEscrit, sv.CodigoCliente, sv.CodigoServicoEscrit, sv.DataServVar},
        [&](qint64 codigo) {
            // Works on a copy because this function may run again with another number after a
            // clash; valores keeps its empty slot.
            QVariantList v = valores;
            v[4] = int(codigo);
            Nutildb::ExecutarSQLDireto(sql, v, &c);
        },
        {.low = 1, .high = 32767}, &c);
    return int(seq);
}

// ---------------------------------------------------------------- resource

TnRecursoDM TKalvoDMServicoVariavel::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICOVARIAVEL");
    r.Caption = L("Serviços Variáveis");
    r.CadCons = L("KalvoDCServicoVariavel");
    r.Relatorios = {L("KalvoRRServicoVariavel")};
    r.DefAdic.Ordem = L("CodigoEscrit, CodigoCliente, CodigoServicoEscrit, DataServVar, SeqServVar");
    // The same two parameter names are read by VerificarPeriodo; renaming one here without the
    // other would leave the date check without its limit.
    r.DefAdic.VerificaSelecao = L("DATASERVVAR_MAIORIGUAL;DATASERVVAR_MENORIGUAL");
    r.Menu({7}, L("02 Movimentos\\03 Faturamento"), L("Serviços Variáveis"), 1);

    r.Campo(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"))
        .Lookup(L("nMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
    {
        // A client is looked up by office and client together, since the contract belongs to that
        // pair; the code alone would not pick one contract.
        TnCampoRecurso &c =
            r.Campo(L("CODIGOCLIENTE"))
                .Label(L("Cliente"))
                .Requerido()
                .Dicionario(L("CODIGOCLIENTE"))
                .Lookup(L("KalvoDCServicoContrato"), L("CODIGOESCRIT;CODIGOCLIENTE"), L("RAZAOSOCIALCLIENTE"));
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;CODIGOCLIENTE");
        c.Definicao.LinkLookupCadastro = L("KalvoDMServicoContrato");
    }
    // The AoSair names in this resource are plain strings that must match the Q_INVOKABLE methods
    // of the class. The compiler does not check them, so a renamed method has to be renamed here
    // too.
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Label(L("Serviço"))
        .Requerido()
        .Dicionario(L("CODIGOSERVICOESCRIT"))
        .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"))
        .AoSair(L("nClientDataSetCODIGOSERVICOESCRITDefIntExit"));
    {
        TnCampoRecurso &c = r.Campo(L("DATASERVVAR"))
                                .Label(L("Data"))
                                .Requerido()
                                .Controle(ntcActData)
                                .AoSair(L("nClientDataSetDATASERVVARDefIntExit"));
        c.Definicao.Hint = L("Data da prestação do serviço variável");
    }
    {
        // The number restarts for each office, client, service and date, as it does in
        // KalvoInserirServicoVariavel.
        TnCampoRecurso &c =
            r.Campo(L("SEQSERVVAR")).Label(L("Sequência")).Requerido().Dicionario(L("SEQSMALLINT")).AutoIncrementar();
        c.Definicao.Hint = L("Sequência do serviço variável");
    }
    {
        // The three invoice fields are read-only on the form: a row with a number in NUMERONS can
        // no longer be changed or deleted here, so the link must not be typed by hand.
        TnCampoRecurso &c = SomenteLeitura(r.Campo(L("SERIENS")).Label(L("Série Nota")).Dicionario(L("SERIENS")));
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS");
    }
    {
        TnCampoRecurso &c = SomenteLeitura(r.Campo(L("NUMERONS")).Label(L("Número Nota")).Dicionario(L("NUMERONS")));
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS;NUMERONS");
        c.Definicao.OnChange = L("nClientDataSetNUMERONSChange");
    }
    SomenteLeitura(r.Campo(L("SEQSERVNOTAITEM")).Label(L("Sequência dos itens da NF")));
    {
        TnCampoRecurso &c = r.Campo(L("QTDADESERVVAR"))
                                .Label(L("Quantidade"))
                                .Requerido()
                                .AoSair(L("nClientDataSetQTDADESERVVARDefIntExit"));
        c.Definicao.Hint = L("Quantidade do serviço variável");
    }
    {
        TnCampoRecurso &c = r.Campo(L("VALORUNITSERVVAR"))
                                .Label(L("Valor Unitário"))
                                .Requerido()
                                .Formato(L("#,##0.00"))
                                .AoSair(L("nClientDataSetVALORUNITSERVVARDefIntExit"));
        c.Definicao.Hint = L("Valor unitário do serviço variável");
    }
    {
        // Read-only because CalcularTotal derives it from quantity and unit price, and ValidarDado
        // computes it again before saving; a typed total would be overwritten.
        TnCampoRecurso &c =
            SomenteLeitura(r.Campo(L("VALORTOTALSERVVAR")).Label(L("Valor Total")).Requerido().Formato(L("#,##0.00")));
        c.Definicao.Hint = L("Valor total do serviço variável");
    }
    {
        TnCampoRecurso &c = r.Campo(L("OBSERVSERVVAR")).Label(L("Observação"));
        c.Definicao.Hint = L("Inserir observações sobre o serviço variável");
    }
    // 1 is the ordinary case and is also the default of the column and of
    // nClientDataSetAfterInsert; the three places must agree.
    SomenteLeitura(r.Campo(L("SITANTECIPACAO"))
                       .Label(L("Antecipação"))
                       .Combo({L("Normal=1"), L("Sai nos Itens da Nota/Não Gera Conta Receber=2"),
                               L("Sai nos Itens da Nota/Gera Conta Receber=3")})
                       .Padrao(L("1")));
    {
        TnCampoRecurso &c = SomenteLeitura(r.Campo(L("SEQLCTO")).Label(L("Sequência Caixa")));
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;SEQLCTO");
    }
    {
        // User and time of the entry are kept out of imports, so an imported file cannot supply
        // them.
        TnCampoRecurso &c =
            SomenteLeitura(r.Campo(L("CODIGOUSUARIO")).Requerido().Dicionario(L("CODIGOUSUARIO")).Oculto());
        c.Definicao.Importar = false;
    }
    {
        TnCampoRecurso &c = SomenteLeitura(r.Campo(L("DATAHORALCTO")).Label(L("Lançamento")).Requerido().Oculto());
        c.Definicao.Importar = false;
    }
    r.Campo(L("ORIGEMDADO"))
        .Requerido()
        .Dicionario(L("ORIGEMDADO"))
        .Combo({L("Automático=1"), L("Digitado=2"), L("Importado=3"), L("Duplicado=4"), L("CRM=6")});
    SomenteLeitura(r.Campo(L("CHAVEPGTOANTECIP")).Label(L("Pagamento de Antecipação")));
    r.Campo(L("CHAVEORIGEM")).Oculto();
    r.Campo(L("VALORANTERIORUNITSERVVAR")).Oculto();
    r.Campo(L("SEQUENCIACAIXA")).Oculto();
    return r;
}

TKalvoDMServicoVariavel::~TKalvoDMServicoVariavel()
{
    // The pointer is emptied before the browse is destroyed, so nothing that runs during the
    // destruction can reach it through FDMSaida.
    TnComponent *saida = FDMSaida.data();
    FDMSaida = nullptr;
    DestruirDM(saida);
}

// ---------------------------------------------------------------- set-up

void TKalvoDMServicoVariavel::nClientDataSetBeforeOpen()
{
    TnDMClientDataSet::nClientDataSetBeforeOpen();
    // Anything below the total level hides both prices. This concerns display only: the fields
    // stay in the dataset, and the default price and the total are still computed for such a user.
    const bool veValores = PegarDireito(L("dirValorServVariavel")) == TnDMDireitoUsuario::NivelTotal();
    Campo(L("VALORUNITSERVVAR"))->SetVisible(veValores);
    Campo(L("VALORTOTALSERVVAR"))->SetVisible(veValores);
}

// Fits the form to the installation: the cash sequence and the advance-payment situation show only
// when TIPOCONTROLECAIXA is 2. A missing or null option counts as no cash control and hides both.
void TKalvoDMServicoVariavel::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    const QVariant tipo =
        nDMSQLDataSet::PegarValorCampo(L("OPCAOSISTEMA"), L("TIPOCONTROLECAIXA"), QString(), {}, &Conexao());
    const bool caixa = !nValor::IsNull(tipo) && nValor::AsInteger(tipo, L("TIPOCONTROLECAIXA")) == 2;
    EdVisibleField(L("SEQLCTO"), caixa);
    EdVisibleField(L("SITANTECIPACAO"), caixa);
    AtualizarStatusLancamento();
    // The panel calls the function to get its text, so it reads the current FStatusLancamento and
    // not the one of set-up time.
    form.AdicionarPainelStatus({L("pnlStatusLancamento"), [this] { return StatusLancamento(); }});
}

void TKalvoDMServicoVariavel::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    AtualizarStatusLancamento();
}

void TKalvoDMServicoVariavel::AtualizarStatusLancamento()
{
    const TnClientDataSet *ds = nClientDataSet();
    // An empty dataset has no entry to describe, unless its first row is being inserted, which
    // already has fields to read. Imports and runs without a user get an empty text and skip the
    // formatting.
    if (!Interativo() || Importacao() || !ds->Active() || (ds->IsEmpty() && !Editando(ds))) {
        FStatusLancamento.clear();
        return;
    }
    FStatusLancamento = KalvoFormatarNomeDataCadastro(Campo(L("CODIGOUSUARIO"))->Value(),
                                                      Campo(L("DATAHORALCTO"))->Value(), &Conexao());
}

// FDMSaida is a QPointer, so it turns null by itself if the browse is destroyed elsewhere, and the
// next call then creates a new one. The result belongs to this module: callers use it but must not
// destroy it.
TnDMClientDataSet *TKalvoDMServicoVariavel::DMSaida()
{
    if (!FDMSaida) {
        // A handle from CriarDM: an instance someone else opened stays theirs.
        TnComponent *dm = CriarDM(L("TKalvoDCServicoNota"));
        // An object of another type is handed back at once, since nothing else would hold its
        // handle.
        auto *browse = dynamic_cast<TnDMClientDataSet *>(dm);
        if (!browse) {
            DestruirDM(dm);
            return nullptr;
        }
        browse->nClientDataSetOpen();
        FDMSaida = browse;
    }
    return dynamic_cast<TnDMClientDataSet *>(FDMSaida.data());
}

// ---------------------------------------------------------------- values

void TKalvoDMServicoVariavel::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    Campo(L("SITANTECIPACAO"))->SetAsInteger(1);
}

// Proposes the active office for a new row. Zero means that no office is active, and the field is
// then left as it was for the user to fill.
void TKalvoDMServicoVariavel::PadroesContexto()
{
    TnDMClientDataSet::PadroesContexto();
    const int escrit = nCodigoEscritAtivo();
    if (escrit != 0)
        Campo(L("CODIGOESCRIT"))->SetAsInteger(escrit);
}

Decimal TKalvoDMServicoVariavel::ValorUnitarioPadrao(int codigoCliente, int codigoServicoEscrit) const
{
    // The tests are for null, not for zero: a differentiated price of 0 is a real price and wins.
    // With 80 for the client and 100 for the service the answer is 80; with no row for the client
    // it is 100.
    const QVariant diferenciado = nDMSQLDataSet::PegarValorCampo(L("SERVICODIFERENCIADO"), L("VALORSERVICODIFEREN"),
                                                                 L("CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
                                                                 {codigoCliente, codigoServicoEscrit}, &Conexao());
    if (!nValor::IsNull(diferenciado))
        return nValor::AsDecimal(diferenciado, L("VALORSERVICODIFEREN"));
    const QVariant servico = nDMSQLDataSet::PegarValorCampo(
        L("SERVICOESCRIT"), L("VALORSERVICOESCRIT"), L("CODIGOSERVICOESCRIT = ?"), {codigoServicoEscrit}, &Conexao());
    if (!nValor::IsNull(servico))
        return nValor::AsDecimal(servico, L("VALORSERVICOESCRIT"));
    return Decimal();
}

// Replaces whatever unit price the row has, including a typed one, whenever the service field is
// left during an edit. Without a service nothing changes. The total is not touched here;
// CalcularTotal brings it up to date later, at the latest in ValidarDado.
void TKalvoDMServicoVariavel::AtribuirValorUnitarioPadrao()
{
    const TnField *servico = Campo(L("CODIGOSERVICOESCRIT"));
    if (servico->IsNull())
        return;
    const TnField *cliente = Campo(L("CODIGOCLIENTE"));
    // Without a client only the service's own price can apply.
    const int codigoCliente = cliente->IsNull() ? -1 : cliente->AsInteger();
    Campo(L("VALORUNITSERVVAR"))->SetAsDecimal(ValorUnitarioPadrao(codigoCliente, servico->AsInteger()));
}

// With quantity or price missing the total keeps its previous value. Otherwise 3 at 12.50 gives
// 37.50, and 1.25 at 0.50 gives 0.625, stored as 0.63.
void TKalvoDMServicoVariavel::CalcularTotal()
{
    const TnField *qtd = Campo(L("QTDADESERVVAR"));
    const TnField *unit = Campo(L("VALORUNITSERVVAR"));
    if (qtd->IsNull() || unit->IsNull())
        return;
    // The column keeps two decimals: the field rounds the product half away from zero.
    Campo(L("VALORTOTALSERVVAR"))->SetAsDecimal(qtd->AsDecimal() * unit->AsDecimal());
}

// Keeps the date inside the period chosen in the current selection, so that a saved row does not
// fall outside the list on screen. Both limits are inclusive, and a limit left blank leaves its
// side open: with only a start on the 10th, the 9th is refused and any later day passes.
void TKalvoDMServicoVariavel::VerificarPeriodo() const
{
    const TnField *data = Campo(L("DATASERVVAR"));
    if (data->IsNull())
        return;
    const TnParams &params = nSelecaoAtual().GetParams();
    const QVariant vIni = params.Value(L("DATASERVVAR_MAIORIGUAL"));
    const QVariant vFim = params.Value(L("DATASERVVAR_MENORIGUAL"));
    // A blank parameter becomes an invalid QDate, which the isValid tests below read as no limit.
    const QDate ini = nValor::IsNull(vIni) ? QDate() : nValor::AsDate(vIni, L("DATASERVVAR_MAIORIGUAL"));
    const QDate fim = nValor::IsNull(vFim) ? QDate() : nValor::AsDate(vFim, L("DATASERVVAR_MENORIGUAL"));
    const QDate d = data->AsDate();
    if ((ini.isValid() && d < ini) || (fim.isValid() && d > fim))
        throw EnField(L("DATASERVVAR"), KalvoSPeriodoSelecionado(ini, fim));
}

void TKalvoDMServicoVariavel::nClientDataSetCODIGOSERVICOESCRITDefIntExit()
{
    if (Editando(nClientDataSet()))
        AtribuirValorUnitarioPadrao();
}

void TKalvoDMServicoVariavel::nClientDataSetDATASERVVARDefIntExit()
{
    if (Editando(nClientDataSet()))
        VerificarPeriodo();
}

void TKalvoDMServicoVariavel::nClientDataSetQTDADESERVVARDefIntExit()
{
    if (Editando(nClientDataSet()))
        CalcularTotal();
}

void TKalvoDMServicoVariavel::nClientDataSetVALORUNITSERVVARDefIntExit()
{
    if (Editando(nClientDataSet()))
        CalcularTotal();
}

// The values that make two entries look alike to the user. The sequence is left out because a
// repeated entry gets a new one and would never compare equal; the total is left out because it
// follows from quantity and price.
QVariantList TKalvoDMServicoVariavel::ValoresLancamento() const
{
    QVariantList v;
    for (const char *nome : {"CODIGOESCRIT", "CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "DATASERVVAR", "QTDADESERVVAR",
                             "VALORUNITSERVVAR", "OBSERVSERVVAR"})
        v << Campo(L(nome))->Value();
    return v;
}

// ---------------------------------------------------------------- validation

void TKalvoDMServicoVariavel::ValidarDado()
{
    const TnClientDataSet *ds = nClientDataSet();
    TnField *unit = Campo(L("VALORUNITSERVVAR"));
    // An imported row passes through no field exits, so a missing price is filled here. A price of
    // zero in the import is kept, as it is not null.
    if (Importacao() && unit->IsNull() && !Campo(L("CODIGOSERVICOESCRIT"))->IsNull())
        AtribuirValorUnitarioPadrao();
    // The answer is the position of the button. Here "Não" comes first, so only 1 goes on; the
    // later questions list "Sim" first and go on with 0. Changing the order of the buttons means
    // changing the number compared.
    if (!Importacao() && !unit->IsNull() && unit->AsDecimal().IsZero() &&
        Ndialogs::nMessageDlg(L("Deseja salvar serviço com valores zerados?"), mtWarning, {L("Não"), L("Sim")}) != 1)
        Abort();
    CalcularTotal();
    TnDMClientDataSet::ValidarDado();

    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    const TnField *cliente = Campo(L("CODIGOCLIENTE"));
    const TnField *servico = Campo(L("CODIGOSERVICOESCRIT"));
    // A row in CLIENTESERVICOESCRIT for this client and service blocks the entry. The test stands
    // before the import exit, so imported rows are held to it too.
    if (!cliente->IsNull() && !servico->IsNull() &&
        nDMSQLDataSet::PegarTemRegistro(L("CLIENTESERVICOESCRIT"), L("CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
                                        {cliente->AsInteger(), servico->AsInteger()}, &Conexao()))
        throw EnField(L("CODIGOSERVICOESCRIT"), KalvoSClienteServicoEscrit());

    // The rest depends on the selection on screen or on an answer from the user, neither of which
    // applies to an import.
    if (Importacao())
        return;
    VerificarPeriodo();

    if (!escrit->IsNull() && !cliente->IsNull()) {
        const QVariant baixa = nDMSQLDataSet::PegarValorCampo(L("SERVICOCONTRATO"), L("DATABAIXACLIENTE"),
                                                              L("CODIGOESCRIT = ? and CODIGOCLIENTE = ?"),
                                                              {escrit->AsInteger(), cliente->AsInteger()}, &Conexao());
        // Any date in DATABAIXACLIENTE raises the question, whatever the date is. The user may
        // still go on; any answer other than the first button stops the save silently through
        // Abort.
        if (!nValor::IsNull(baixa) &&
            Ndialogs::nMessageDlg(KalvoSClienteBaixado(), mtWarning, {L("Sim"), L("Não")}) != 0)
            Abort();
    }

    // Guards against saving the same entry twice in a row. It applies to new rows only, since an
    // edited row may well match the last one saved, and FUltimo is empty until something has been
    // posted in this instance.
    if (Interativo() && ds->State() == dsInsert && FUltimo) {
        const QVariantList atual = ValoresLancamento();
        bool igual = atual.size() == FUltimo->valores.size();
        for (int i = 0; igual && i < atual.size(); ++i)
            igual = nValor::Comparar(atual[i], FUltimo->valores[i]) == 0;
        if (igual && Ndialogs::nMessageDlg(L("Lançamento igual ao último lançamento gravado! Confirmar a inclusão "
                                             "deste lançamento?"),
                                           mtConfirmation, {L("Sim"), L("Não")}) != 0)
            throw EnException(L("Inclusão cancelada!"));
    }
}

// ---------------------------------------------------------------- protection of linked rows

void TKalvoDMServicoVariavel::NotarVinculo()
{
    FSemVinculo = Campo(L("CHAVEPGTOANTECIP"))->IsNull() && Campo(L("SEQLCTO"))->IsNull();
}

void TKalvoDMServicoVariavel::nClientDataSetBeforePost()
{
    // Refused before anything else runs, in imports and processes as well: the cash module owns
    // such a row, and a change made here would leave the two apart.
    if (!Campo(L("SEQUENCIACAIXA"))->IsNull())
        throw EnException(L("Esse serviço tem vínculo com o caixa, qualquer alteração deve ser feita no caixa."));
    NotarVinculo();
    TnDMClientDataSet::nClientDataSetBeforePost();
}

void TKalvoDMServicoVariavel::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    if (!Campo(L("NUMERONS"))->IsNull())
        throw EnException(kMsgVinculoNotaExcluir);
    if (!Campo(L("SEQUENCIACAIXA"))->IsNull())
        throw EnException(L("Esse serviço tem vínculo com o caixa, qualquer exclusão deve ser feita no caixa."));
    NotarVinculo();
}

// Last barrier before a change reaches the database. It refuses rows tied to an advance payment
// when a user is at work, then, for updates and deletes, rows already billed.
void TKalvoDMServicoVariavel::nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                 TnDelta &delta, TnUpdateKind kind, bool &applied)
{
    TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(sender, source, delta, kind, applied);
    // Looks at the old and the new value, so it catches a row that has the link, an edit that
    // clears it and an edit that adds it.
    auto vinculado = [&](const char *campo) {
        const TnDeltaField &f = delta.FieldByName(L(campo));
        return !nValor::IsNull(f.OldValue()) || !f.IsNull();
    };
    if (Interativo() && !Importacao() && (vinculado("CHAVEPGTOANTECIP") || vinculado("SEQLCTO")))
        throw EnException(L("Não é permitido Excluir/Alterar este registro!\r\n"
                            "Serviço gerado por antecipação de pagamento. (Conta Corrente)"));
    // A new row has no stored version to look up, so the invoice check concerns only updates and
    // deletes.
    if (kind == ukInsert)
        return;
    // The link to the invoice is read as stored now: the invoice generation may
    // have billed the row after this dataset read it.
    QStringList cond;
    QVariantList chave;
    // The old values of the key are used because an edit may have changed the date or the service,
    // and the stored row is still found under the previous ones.
    for (const QString &k : CamposChave()) {
        cond << k + L(" = ?");
        chave << delta.FieldByName(k).OldValue();
    }
    const QVariant numero =
        nDMSQLDataSet::PegarValorCampo(L("SERVICOVARIAVEL"), L("NUMERONS"), cond.join(L(" and ")), chave, &Conexao());
    // Either source is enough: the stored number catches an invoice issued since the row was read,
    // and the old value catches one already known to this dataset.
    const bool faturado = !nValor::IsNull(numero) || !nValor::IsNull(delta.FieldByName(L("NUMERONS")).OldValue());
    if (faturado)
        throw EnException(kind == ukDelete ? kMsgVinculoNotaExcluir : kMsgVinculoNotaAlterar);
}

// ---------------------------------------------------------------- after post and delete

bool TKalvoDMServicoVariavel::InstanciaPrincipal() const
{
    // True for an unnamed instance or one named after the class, with or without the T. Only such
    // an instance refreshes the others after a post, so the cash-entry copy does not set off
    // refreshes in turn.
    const QString nome = InstanceName().trimmed();
    return nome.isEmpty() || nome.compare(L("KalvoDMServicoVariavel"), Qt::CaseInsensitive) == 0 ||
           nome.compare(L("TKalvoDMServicoVariavel"), Qt::CaseInsensitive) == 0;
}

void TKalvoDMServicoVariavel::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    if (InstanciaPrincipal()) {
        // The cash-entry items keep their own instance: it must see what was just written.
        for (TnComponent *c : nInstancias(L("TKalvoDMServicoVariavel"))) {
            auto *outro = dynamic_cast<TKalvoDMServicoVariavel *>(c);
            const QString nome = c->InstanceName();
            if (!outro || outro == this ||
                !(nome.compare(kInstanciaCaixaItem, Qt::CaseInsensitive) == 0 ||
                  nome.compare(L("KalvoDMServicoVariavel") + kInstanciaCaixaItem, Qt::CaseInsensitive) == 0))
                continue;
            const TnClientDataSet *ds = outro->nClientDataSet();
            // A copy being edited or holding unsaved changes is left alone, because reading it
            // again could lose that work; it shows the new row at its next refresh.
            if (ds->Active() && !Editando(ds) && ds->ChangeCount() == 0)
                outro->Refresh();
        }
    }
    // Kept after every interactive post, edits included, as the entry the next insert is compared
    // with. Imports do not replace it.
    if (Interativo() && !Importacao())
        FUltimo = TnUltimoLancamento{ValoresLancamento()};
}

void TKalvoDMServicoVariavel::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    // Forgets the last entry, so typing again a row that was just deleted does not bring up the
    // duplicate question.
    if (Interativo() && !Importacao())
        FUltimo.reset();
}

KALVO_REGISTER_CLASS(TKalvoDMServicoVariavel);
