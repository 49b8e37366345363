// Documents attached to a transaction.
#include "financial/transactions/FprDMFprAcertoDoc.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/FormModel.h"

#include <QFile>
#include <QFileInfo>

namespace
{

// The three-column key numbers documents within one transaction: CODIGOVENDADOC may repeat across
// transactions but not inside one. That is why Gravar asks for a new number whenever it moves rows
// to another CODIGOACERTO.
TnTableDeclarer gFprAcertoDoc([] {
    return TnTableDef(L("FPRACERTODOC"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .SmallInt(L("CODIGOVENDADOC"), true)
        .String(L("NOMEARQUIVOBLOB"), 200, true)
        .Blob(L("FOTOGRANDE"), true)
        .String(L("COMENTARIO"), 250)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("CODIGOVENDADOC")});
});

} // namespace

TnRecursoDM TnFprDMFPRACERTODOC::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRACERTODOC");
    r.Caption = L("Documentos Diversos");
    r.CadCons = L("FprDCFPRACERTODOC");
    r.DefAdic.Ordem = L("CODIGOESCRIT,CODIGOACERTO,CODIGOVENDADOC");
    r.Menu({7, 51}, L("01 Cadastros\\"), L("Documentos Diversos"));
    // Acts on the menu entry added last, so it must directly follow the Menu call it refers to.
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT")).Requerido().Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("CODIGOACERTO")).Requerido().Dicionario(L("CODIGOACERTO")).Oculto();
    // Required but hidden: the user never types the number. AutoIncrementar supplies it, and
    // Gravar replaces it when the rows move to the code of a saved transaction.
    r.Campo(L("CODIGOVENDADOC")).Requerido().Dicionario(L("SEQDOC")).Oculto().AutoIncrementar();
    r.Campo(L("NOMEARQUIVOBLOB")).Requerido().Dicionario(L("NOMEARQUIVOBLOB"));
    // Also required and hidden. AnexarArquivo is what fills it, so a row typed without attaching a
    // file has no content to satisfy the requirement.
    r.Campo(L("FOTOGRANDE")).Requerido().Oculto().Controle(ntcActBlob);
    r.Campo(L("COMENTARIO")).Label(L("Comentário"));
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRACERTODOC);

// Only records the pair and sets the filter; it does not open the dataset, which Preparar does
// right afterwards. The values bind by position, so their order must match the two placeholders.
void TnFprDMFPRACERTODOC::SetTransacao(int escrit, int acerto)
{
    FEscrit = escrit;
    FAcerto = acerto;
    SetFiltroExtra(L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, acerto});
}

void TnFprDMFPRACERTODOC::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    // An office of 0 means SetTransacao has not named a transaction, so the key is left alone. A
    // transaction code of 0 with a real office is still written: it marks the rows of a
    // transaction being entered until Gravar gives them the real code.
    if (FEscrit == 0)
        return;
    Campo(L("CODIGOESCRIT"))->SetAsInteger(FEscrit);
    Campo(L("CODIGOACERTO"))->SetAsInteger(FAcerto);
}

void TnFprDMFPRACERTODOC::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    form.AdicionarBotao({.Nome = L("AnexarArquivo"),
                         .Caption = L("Anexar Arquivo"),
                         .Hint = L("Anexar o arquivo do documento (Ctrl+Shift+A)"),
                         .Atalho = L("Ctrl+Shift+A"),
                         .OnClick = [this] { AnexarArquivo(); }});
}

void TnFprDMFPRACERTODOC::AnexarArquivo()
{
    QString caminho;
    // A cancelled prompt and a blank path both end here, before the dataset is touched.
    if (!Ndialogs::nInputQuery(L("Arquivo do documento (caminho completo):"), caminho) || caminho.trimmed().isEmpty())
        return;
    QFile arquivo(caminho.trimmed());
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EnException(L("Não foi possível ler o arquivo \"%1\".").arg(caminho.trimmed()));
    // The file is opened and read whole into memory before any row is appended, so a failed open
    // leaves no half-filled document behind.
    const QByteArray conteudo = arquivo.readAll();
    TnClientDataSet &ds = *nClientDataSet();
    // In browse state a new row is started, so the file does not overwrite the document under the
    // cursor. With an insert or edit under way, the content goes into that row. The row is not
    // posted here.
    if (ds.State() == dsBrowse)
        ds.Append();
    Campo(L("FOTOGRANDE"))->SetValue(conteudo);
    // A name already typed is kept. The cut at 200 matches the length of the column.
    if (Campo(L("NOMEARQUIVOBLOB"))->AsString().trimmed().isEmpty())
        Campo(L("NOMEARQUIVOBLOB"))->SetAsString(QFileInfo(arquivo).fileName().left(200));
}

void TnFprDMFPRACERTODOC::nClientDataSetAfterPost()
{
    if (!FAguardarTransacao)
        TnDMClientDataSet::nClientDataSetAfterPost();
}

void TnFprDMFPRACERTODOC::nClientDataSetAfterDelete()
{
    if (!FAguardarTransacao)
        TnDMClientDataSet::nClientDataSetAfterDelete();
}

void TnFprDMFPRACERTODOC::nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                             TnDelta &delta, TnUpdateKind kind, bool &applied)
{
    // Runs for each row about to be written. Gravar lowers the flag just around AplicarAlteracoes,
    // so any other attempt to apply the rows while they wait stops here, before the base class
    // acts.
    if (FAguardarTransacao)
        throw EnException(L("Os documentos são gravados com a transação: grave a transação."));
    TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(sender, source, delta, kind, applied);
}

// Lists the documents without their content.
TnRecursoDM TnFprDCFPRACERTODOC::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Documentos Diversos");
    r.CadCons = L("FprDMFPRACERTODOC");
    r.nLogChanges = false;
    r.CommandText = L("select CODIGOESCRIT, CODIGOACERTO, CODIGOVENDADOC, NOMEARQUIVOBLOB, COMENTARIO from "
                      "FPRACERTODOC order by CODIGOESCRIT, CODIGOACERTO, CODIGOVENDADOC");
    r.Indexs = {{L("Documento"), L("CODIGOESCRIT;CODIGOACERTO;CODIGOVENDADOC")}};
    r.Menu({7, 51}, L("01 Cadastros\\Consultas"), L("Documentos Diversos"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT")).Tipagem(TnFieldType::Integer).Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("CODIGOACERTO")).Tipagem(TnFieldType::Integer).Dicionario(L("CODIGOACERTO")).Oculto();
    r.Campo(L("CODIGOVENDADOC")).Tipagem(TnFieldType::SmallInt).Dicionario(L("SEQDOC")).Oculto();
    // The lengths here, 200 and 250 below, repeat those of the table declaration; change both
    // together.
    r.Campo(L("NOMEARQUIVOBLOB")).Tipagem(TnFieldType::String, 200).Dicionario(L("NOMEARQUIVOBLOB"));
    r.Campo(L("COMENTARIO")).Tipagem(TnFieldType::String, 250).Label(L("Comentário"));
    return r;
}
KALVO_REGISTER_CLASS(TnFprDCFPRACERTODOC);

// Returns the module ready for the given transaction, reopening it only when needed. Calling it
// twice with (1, 0) keeps what was typed, because the pair is unchanged and the dataset is already
// open. Calling it with (1, 8) after (1, 0) cancels the pending changes, sets the new filter and
// opens again.
TnFprDMFPRACERTODOC &TnFprDocumentosTransacao::Preparar(int escrit, int acerto)
{
    if (!FModulo) {
        FModulo = CriarDMNovoAs<TnFprDMFPRACERTODOC>(L("TnFprDMFPRACERTODOC"));
        // The rows wait for the transaction's save.
        FModulo->SetAguardarTransacao(true);
    }
    TnFprDMFPRACERTODOC &dm = *FModulo.get();
    const bool outra = dm.CodigoEscrit() != escrit || dm.CodigoAcerto() != acerto;
    if (outra && dm.nClientDataSet()->ChangeCount() > 0)
        dm.nClientDataSet()->CancelUpdates();
    if (outra || !dm.nClientDataSet()->Active()) {
        dm.SetTransacao(escrit, acerto);
        dm.nClientDataSetOpen();
    }
    return dm;
}

bool TnFprDocumentosTransacao::Abrir(int escrit, int acerto)
{
    TnFprDMFPRACERTODOC &dm = Preparar(escrit, acerto);
    nExibirModal(dm, 1000, 700);
    return TemAlteracoes();
}

bool TnFprDocumentosTransacao::TemAlteracoes() const
{
    if (!FModulo)
        return false;
    const TnClientDataSet *ds = FModulo->nClientDataSet();
    // A row still being typed may not count as a change until it is posted, so the dataset state
    // is checked as well.
    return ds->ChangeCount() > 0 || ds->State() == dsInsert || ds->State() == dsEdit;
}

void TnFprDocumentosTransacao::Gravar(int acerto)
{
    if (!FModulo)
        return;
    TnFprDMFPRACERTODOC &dm = *FModulo.get();
    TnClientDataSet &ds = *dm.nClientDataSet();
    // Posts the row left open in the form, so that the loop and the change count below include it.
    if (ds.State() == dsInsert || ds.State() == dsEdit)
        ds.Post();
    // The codes differ when the documents were typed under another code, normally 0 for a new
    // transaction. After a failed write the module already carries the new code, so a retry skips
    // this block and does not renumber the rows.
    if (dm.CodigoAcerto() != acerto) {
        // Documents typed for a new transaction take the code its save gave, numbered after what the transaction
        // already holds; rows read from the table are not touched.
        // (A key cannot change on a row: each waiting row is entered again under the new key.)
        qint64 proximo = nDMSQLDataSet::PegarProximoCodigo(L("FPRACERTODOC"), L("CODIGOVENDADOC"),
                                                           L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), 0, 0,
                                                           {dm.CodigoEscrit(), acerto});
        QList<QVariantMap> novas;
        // The loop header has no step: Delete leaves the cursor on the following row, so only
        // skipped rows call Next.
        for (ds.First(); !ds.Eof();) {
            if (ds.UpdateStatus() != usInserted || dm.Campo(L("CODIGOACERTO"))->AsInteger() == acerto) {
                ds.Next();
                continue;
            }
            QVariantMap valores;
            for (int i = 0; i < ds.FieldCount(); ++i)
                valores.insert(ds.Fields(i)->FieldName(), ds.Fields(i)->Value());
            // These inserts replace the copied key values under the same names. If the next number
            // is 4, two waiting rows become 4 and 5.
            valores.insert(L("CODIGOACERTO"), acerto);
            valores.insert(L("CODIGOVENDADOC"), proximo++);
            novas << valores;
            ds.Delete();
        }
        // Must come before the rows are entered again: the insert handler fills the key from the
        // stored pair, and the filter has to accept the new code.
        dm.SetTransacao(dm.CodigoEscrit(), acerto);
        for (const QVariantMap &valores : std::as_const(novas))
            ds.AppendRecord(valores);
    }
    if (ds.ChangeCount() == 0)
        return;
    dm.SetAguardarTransacao(false);
    try {
        dm.AplicarAlteracoes();
    } catch (...) {
        // The flag goes back up on failure as well as on success; otherwise later posts and
        // deletes would run the base class handlers instead of waiting for the transaction.
        dm.SetAguardarTransacao(true);
        throw;
    }
    dm.SetAguardarTransacao(true);
}

void TnFprDocumentosTransacao::Descartar()
{
    if (!FModulo)
        return;
    // Cancels the row being typed first, then the posted changes. The module stays alive with its
    // transaction, so Preparar can use it again.
    TnClientDataSet &ds = *FModulo->nClientDataSet();
    if (ds.State() == dsInsert || ds.State() == dsEdit)
        ds.Cancel();
    if (ds.ChangeCount() > 0)
        ds.CancelUpdates();
}
