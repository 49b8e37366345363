// Form model built from the fields of a client dataset.
#include "framework/modules/FormModel.h"

#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"

void TnFormModel::Construir(const TnClientDataSet &ds)
{
    std::vector<std::unique_ptr<TnControleCampo>> novos;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TnField *f = ds.Fields(i);
        const TnDefinicao &d = f->Definicao();
        auto c = std::make_unique<TnControleCampo>();
        c->campo = f->FieldName();
        c->label = f->DisplayLabel();
        c->tipo = d.TipoControle;
        if (c->tipo == ntcEdit && !d.NomesValores.isEmpty())
            c->tipo = ntcComboBox;
        else if (c->tipo == ntcEdit && !d.LinkLookupDataSetNome.isEmpty())
            c->tipo = ntcLink;
        else if (c->tipo == ntcEdit && (f->DataType() == TnFieldType::Date || f->DataType() == TnFieldType::DateTime))
            c->tipo = ntcActData;
        else if (c->tipo == ntcEdit && f->DataType() == TnFieldType::Memo)
            c->tipo = ntcMemo;
        else if (c->tipo == ntcEdit && f->DataType() == TnFieldType::Blob)
            c->tipo = ntcActBlob;
        c->enabled = d.Enabled;
        c->visible = f->Visible();
        c->readOnly = f->ReadOnly();
        c->required = f->Required();
        c->displayWidth = f->DisplayWidth();
        c->maxLength = d.MaxLength > 0 ? d.MaxLength : (f->DataType() == TnFieldType::String ? f->Size() : 0);
        c->hint = d.Hint;
        c->displayFormat = f->DisplayFormat();
        c->passwordChar = d.PasswordChar;
        c->captionSeparador = d.CaptionSeparador;
        c->valores = d.ListaNomesValores();
        c->linkKeyFields =
            d.LinkKeyFields.isEmpty() && !d.LinkLookupDataSetNome.isEmpty() ? f->FieldName() : d.LinkKeyFields;
        c->lookupBrowse = d.LinkLookupDataSetNome;
        c->lookupKeyFields = d.LinkLookupKeyFields;
        c->lookupResultField = d.LinkLookupResultField;
        c->lookupCadastro = d.LinkLookupCadastro;
        c->lookupAtivo = !FIgnorarLookup;
        novos.push_back(std::move(c));
    }
    FControles = std::move(novos);
    FConstruido = true;
}

TnControleCampo *TnFormModel::EdFindFieldControl(const QString &campo) const
{
    for (const auto &c : FControles)
        if (c->campo.compare(campo, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

TnControleCampo &TnFormModel::Exigir(const QString &campo)
{
    TnControleCampo *c = EdFindFieldControl(campo);
    if (!c)
        throw EnException(QStringLiteral("O formulário não tem o campo \"%1\".").arg(campo));
    return *c;
}

void TnFormModel::Mudar(TnMudancaCampo::Tipo tipo, const QString &campo, bool valor)
{
    TnControleCampo &c = Exigir(campo);
    switch (tipo) {
    case TnMudancaCampo::Enabled:
        c.enabled = valor;
        break;
    case TnMudancaCampo::Visible:
        c.visible = valor;
        break;
    case TnMudancaCampo::ReadOnly:
        c.readOnly = valor;
        break;
    case TnMudancaCampo::Required:
        c.required = valor;
        break;
    }
    FMudancas.append({tipo, c.campo, valor});
}

void TnFormModel::EdEnabledField(const QString &campo, bool valor)
{
    Mudar(TnMudancaCampo::Enabled, campo, valor);
}
void TnFormModel::EdVisibleField(const QString &campo, bool valor)
{
    Mudar(TnMudancaCampo::Visible, campo, valor);
}
void TnFormModel::EdReadOnlyField(const QString &campo, bool valor)
{
    Mudar(TnMudancaCampo::ReadOnly, campo, valor);
}
void TnFormModel::EdRequiredField(const QString &campo, bool valor)
{
    Mudar(TnMudancaCampo::Required, campo, valor);
}

bool TnFormModel::EdEnabledField(const QString &campo) const
{
    const TnControleCampo *c = EdFindFieldControl(campo);
    return c && c->enabled;
}

void TnFormModel::SetIgnorarLookup(bool v)
{
    FIgnorarLookup = v;
    for (auto &c : FControles)
        c->lookupAtivo = !v;
}

int TnFormModel::CriarPageControl()
{
    TnPageControl pc;
    pc.id = int(FPageControls.size());
    FPageControls.append(pc);
    return pc.id;
}

int TnFormModel::CriarDetalhe(const QString &classe, const QString &chaves, const QString &caption, int pageControl,
                              bool opcao)
{
    if (pageControl < 0)
        pageControl = CriarPageControl();
    if (pageControl >= FPageControls.size())
        throw EnException(QStringLiteral("Controle de páginas inexistente para o detalhe \"%1\".").arg(classe));
    TnPaginaDetalhe p;
    p.classe = classe;
    for (const QString &k : chaves.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        p.chaves << k.trimmed();
    p.caption = caption;
    p.pageControl = pageControl;
    p.opcao = opcao;
    FDetalhes.append(p);
    FPageControls[pageControl].paginas.append(int(FDetalhes.size()) - 1);
    return int(FDetalhes.size()) - 1;
}

void TnFormModel::Dispor(const QString &campo)
{
    if (!EdFindFieldControl(campo))
        throw EnException(QStringLiteral("O formulário não tem o campo \"%1\" para dispor.").arg(campo));
    if (FCamposDispostos.contains(campo.toUpper()))
        throw EnException(QStringLiteral("O campo \"%1\" foi disposto duas vezes no formulário.").arg(campo));
    FCamposDispostos << campo.toUpper();
}

void TnFormModel::AdicionarLinhaCampos(const TnLinhaCamposDef &linha)
{
    for (const TnItemLayoutDef &i : linha.Itens)
        if (!i.Campo.isEmpty())
            Dispor(i.Campo);
    FLinhas.append(linha);
}

void TnFormModel::AdicionarPainelCampos(const TnPainelCamposDef &painel)
{
    for (const TnLinhaGradeCamposDef &l : painel.Linhas)
        for (const QString &c : l.Campos)
            Dispor(c);
    for (const TnItemLayoutDef &i : painel.Coluna)
        if (!i.Campo.isEmpty())
            Dispor(i.Campo);
    FPaineisCampos.append(painel);
}

void TnFormModel::ConfigurarActionForm(const QList<TnAcaoForm> &acoes, int modo)
{
    QList<TnAcaoForm> todas{TnAcaoForm::Navegar,  TnAcaoForm::Incluir, TnAcaoForm::Alterar, TnAcaoForm::Gravar,
                            TnAcaoForm::Cancelar, TnAcaoForm::Excluir, TnAcaoForm::Consulta};
    if (modo == 1)
        todas.removeIf([&](TnAcaoForm a) { return acoes.contains(a); });
    else if (modo == 2)
        todas.removeIf([&](TnAcaoForm a) { return !acoes.contains(a); });
    else
        throw EnException(QStringLiteral("Modo de ações do formulário desconhecido: %1.").arg(modo));
    if (!todas.contains(TnAcaoForm::Navegar))
        todas.prepend(TnAcaoForm::Navegar);
    FAcoes = todas;
}

bool TnFormModel::OfereceAcao(TnAcaoForm acao) const
{
    return FAcoes.contains(acao);
}
