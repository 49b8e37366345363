// The account list dialog: the tree of the chart loaded whole, by classification or by description (with the
// ancestors of every match), collapsed and expanded, searched, and confirmed as a selection.
#include "financial/ledger/FprDPListaPlanoConta.h"
#include "framework/core/Literal.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/Classificacao.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/reports/RelatorioTabela.h"

#include <QSet>

namespace
{

bool SoClassificacao(const QString &texto)
{
    for (QChar c : texto)
        if (!c.isDigit() && c != u'.')
            return false;
    return !texto.isEmpty();
}

} // namespace

void TnFprDPListaPlanoConta::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    d.Menus = {
        TnMenuRecurso{{51}, L("04 Consultas"), L("Plano de Contas"), 10},
        TnMenuRecurso{{7}, L("04 Consultas"), L("Plano de Contas"), 10, QString(), -1, true},
        TnMenuRecurso{{5, 50, 52, 53, 54}, QString(), L("Plano de Contas"), -1, QString(), -1, false, false, false}};
    nGerarActionsRecurso(list, host, L("TnFprDPListaPlanoConta"), d, PegarVerificaSelecao());
}

void TnFprDPListaPlanoConta::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Plano de Contas"));
    p.Add({.Alias = L("pCodigoEscrit"), .ParType = npqptHidden});
    p.Add({.Alias = L("pTipoFiltro"),
           .ParType = npqptHidden,
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Descrição=1;Classificação=2")});
    p.Add({.Alias = L("pTextoFiltro"), .ParType = npqptHidden});
    p.Add({.Alias = L("pTipoSelecao"),
           .ParType = npqptHidden,
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Ambas=0;Sintética=1;Analítica=2")});
    p.Add({.Alias = L("pResult"), .ParType = npqptHidden});
    p.Add({.Alias = L("pSomenteSelecao"), .ParType = npqptHidden, .Dicionario = L("DICSIMNAO")});
    // Reading the chart writes nothing.
    SetTransacaoExecucao(false);
    FCdsArvore.AddField(L("CLASSIFCONTA"), TnFieldType::String, 40)->SetDisplayLabel(L("Classificação"));
    FCdsArvore.AddField(L("DESCRCONTA"), TnFieldType::String, 100)->SetDisplayLabel(L("Descrição"));
    FCdsArvore.AddField(L("CODIGOCONTA"), TnFieldType::Integer)->SetDisplayLabel(L("Conta"));
    FCdsArvore.AddField(L("CODIGOESCRIT"), TnFieldType::Integer)->SetDisplayLabel(L("Empresa"));
    FCdsArvore.AddField(L("NOME"), TnFieldType::String, 100)->SetDisplayLabel(L("Nome / Razão Social"));
    FCdsArvore.AddField(L("PAI"), TnFieldType::String, 40)->SetVisible(false);
    FCdsArvore.CreateDataSet();
    QStringList colunas = {L("CLASSIFCONTA"), L("DESCRCONTA"), L("CODIGOCONTA")};
    if (PegarProduto() == 2)
        colunas << L("CODIGOESCRIT") << L("NOME");
    // Keys on the tree: Enter searches the list (takes the account where a caller asked for a selection),
    // Ctrl+Enter confirms the selection or opens the account's form; a double click confirms only where the
    // caller asked for nothing else, and otherwise opens the form.
    AdicionarGrade({.Nome = L("arvPlanoContas"),
                    .DataSet = &FCdsArvore,
                    .Colunas = colunas,
                    .CampoChave = L("CLASSIFCONTA"),
                    .CampoPai = L("PAI"),
                    .OnEscolher =
                        [this](int linha) {
                            SetAtual(linha);
                            AbrirConta();
                        },
                    .OnTecla =
                        [this](int linha, int tecla, int modificadores) {
                            if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
                                return false;
                            SetAtual(linha);
                            if (modificadores & Qt::ControlModifier) {
                                if (Param(L("pTipoFiltro")).IsEmpty())
                                    AbrirConta();
                                else
                                    Confirmar();
                            } else if (EhSelecao()) {
                                Confirmar();
                            } else {
                                PerguntarPesquisa();
                            }
                            return true;
                        },
                    .OnLinhaAtual = [this](int linha) { SetAtual(linha); },
                    // A search or a collapse moves the cursor of the tree to the row it reached.
                    .CelulaAposLeitura =
                        [this] {
                            return std::pair{FAtual, QString()};
                        }});
    AdicionarBotao({.Nome = L("Filtro"),
                    .Caption = L("Filtro"),
                    .Hint = L("Limpar o filtro e exibir todas as contas"),
                    .Atalho = L("Ctrl+L"),
                    .OnClick = [this] { AlternarFiltro(); }});
    AdicionarBotao({.Nome = L("Pesquisar"),
                    .Caption = L("Pesquisar"),
                    .Hint = L("Pesquisa conta contábil por palavra chave"),
                    .OnClick = [this] { PerguntarPesquisa(); }});
    AdicionarBotao({.Nome = L("PesquisarNext"),
                    .Caption = L("Pesquisar Próxima"),
                    .Hint = L("Pesquisa próxima conta contábil por palavra chave"),
                    .Atalho = L("F3"),
                    .OnClick = [this] {
                        if (FUltPesquisa.isEmpty())
                            PerguntarPesquisa();
                        else
                            PesquisarProximo();
                    }});
    AdicionarBotao({.Nome = L("RelatorioLctoCtb"),
                    .Caption = L("Imprimir"),
                    .Hint = L("Imprimir Dados da Consulta"),
                    .Atalho = L("F6"),
                    .OnClick = [this] { ImprimirRelatorio(); }});
    AdicionarBotao({.Nome = L("Confirmar"),
                    .Caption = L("Confirmar"),
                    .Hint = L("Confirmar seleção da conta contábil selecionada"),
                    .Atalho = L("Ctrl+Return"),
                    .Visivel = false,
                    .OnClick = [this] { Confirmar(); }});
    AdicionarBotao({.Nome = L("FprConta"),
                    .Caption = L("Plano de Contas"),
                    .Hint = L("Cadastro de Plano de Contas"),
                    .Atalho = L("Ctrl+Return"),
                    .OnClick = [this] { AbrirConta(); }});
}

void TnFprDPListaPlanoConta::PreencherArvore()
{
    FCdsArvore.EmptyDataSet();
    QSet<QString> sinteticas;
    for (const TnLinha &l : FLinhas) {
        // The nearest synthetic row whose classification this one extends ("1.1.01" under "1.1", else "1").
        QString pai = l.classifConta;
        while (!pai.isEmpty()) {
            const qsizetype ponto = pai.lastIndexOf(u'.');
            pai = ponto < 0 ? QString() : pai.left(ponto);
            if (sinteticas.contains(pai))
                break;
        }
        FCdsArvore.AppendRow({l.classifConta, l.descrConta.mid(l.classifConta.size()).trimmed(), l.conta,
                              l.codigoEscrit, l.nome, pai.isEmpty() ? QVariant() : QVariant(pai)});
        if (l.tipoConta == 1)
            sinteticas.insert(l.classifConta);
    }
    NotificarGrades();
}

void TnFprDPListaPlanoConta::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    if (Param(L("pCodigoEscrit")).IsEmpty())
        Param(L("pCodigoEscrit")).SetAsInteger(nFprEscritorioAtivo());
    // A selection dialog confirms; the browsing one opens the account.
    const bool selecao = !Param(L("pTipoFiltro")).IsEmpty();
    SetBotaoVisivel(L("Confirmar"), selecao);
    SetBotaoVisivel(L("FprConta"), !selecao);
    Executar();
}

QStringList TnFprDPListaPlanoConta::PegarRelatorios() const
{
    if (InstanceName().toUpper() == L("NFPRDPLISTAPLANOCONTACONTAPAG"))
        return {L("nFprRRPlanoEspecSSaldo")};
    return {};
}

void TnFprDPListaPlanoConta::LerFonte()
{
    FFonte.clear();
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("SELECT C.CODIGOCONTA, C.TIPOCONTA, C.CLASSIFCONTA, C.DESCRCONTA, C.CODIGOESCRITORIO, E.NOME FROM FPRCONTA "
          "C left join PESSOAFINANCEIRO E on E.CODIGOPESSOAFIN = C.CODIGOESCRITORIO where (C.CODIGOESCRITORIO is null) "
          "or (C.CODIGOESCRITORIO = ?) ORDER BY C.CLASSIFCONTA"),
        {Param(L("pCodigoEscrit")).GetAsIntegerDef(0)});
    for (r->First(); !r->Eof(); r->Next())
        FFonte.append({r->Fields(0)->AsInteger(), r->Fields(1)->AsInteger(), r->Fields(2)->AsString().trimmed(),
                       r->Fields(3)->AsString(), r->Fields(4)->Value(),
                       r->Fields(5)->IsNull() ? QString() : r->Fields(5)->AsString()});
}

void TnFprDPListaPlanoConta::Adicionar(const TnFonte &f, bool recolhida)
{
    TnLinha l;
    l.conta = f.conta;
    l.tipoConta = f.tipo;
    l.classifConta = f.classif;
    l.descrConta = f.classif + L("     ") + f.descr;
    l.codigoEscrit = f.escrit;
    l.nome = f.nome;
    if (f.tipo == 1) {
        l.tipo = L("S");
        l.controle = recolhida ? L("+") : L("-");
    } else {
        ++FTotalRegistros;
        FContaSelecionada = QString::number(f.conta);
    }
    FLinhas.append(l);
}

void TnFprDPListaPlanoConta::CarregarGrade()
{
    FLinhas.clear();
    const QString texto = Param(L("pTextoFiltro")).GetAsString().trimmed();
    const QString tipoFiltro = Param(L("pTipoFiltro")).GetAsString().trimmed();
    if (!texto.isEmpty() && !tipoFiltro.isEmpty() && tipoFiltro != L("2")) {
        // By description: the analytic matches under all their synthetic ancestors.
        const QString procurado = texto.toUpper();
        QStringList classifs;
        for (const TnFonte &f : FFonte)
            if (f.tipo == 2 && f.descr.toUpper().contains(procurado)) {
                Adicionar(f, false);
                classifs << f.classif;
            }
        if (classifs.isEmpty()) {
            for (const TnFonte &f : FFonte)
                if (f.classif.size() == 1 && f.classif.at(0).isDigit() && f.classif != L("0"))
                    Adicionar(f, true);
        } else {
            QSet<QString> vistos;
            for (const QString &c : classifs) {
                QStringList partes;
                for (const QString &parte : c.split(u'.')) {
                    partes << parte.trimmed();
                    const QString prefixo = partes.join(u'.');
                    if (vistos.contains(prefixo))
                        continue;
                    vistos.insert(prefixo);
                    for (const TnFonte &f : FFonte)
                        if (f.tipo == 1 && f.classif == prefixo) {
                            Adicionar(f, false);
                            break;
                        }
                }
            }
        }
    } else {
        const bool porClassificacao = !texto.isEmpty() && tipoFiltro == L("2");
        for (const TnFonte &f : FFonte)
            if (!porClassificacao || f.classif.startsWith(texto))
                Adicionar(f, false);
    }
    std::stable_sort(FLinhas.begin(), FLinhas.end(), [](const TnLinha &a, const TnLinha &b) {
        return a.classifConta != b.classifConta ? a.classifConta < b.classifConta : a.tipoConta < b.tipoConta;
    });
    FAtual = FLinhas.isEmpty() ? -1 : 0;
    if (FTotalRegistros == 1)
        Param(L("pResult")).SetAsString(FContaSelecionada);
    PreencherArvore();
}

void TnFprDPListaPlanoConta::Executar()
{
    TnDMPowerParam::Executar();
    Param(L("pResult")).Clear();
    FTotalRegistros = 0;
    FContaSelecionada.clear();
    LerFonte();
    CarregarGrade();
}

bool TnFprDPListaPlanoConta::EhSelecao() const
{
    const TnpqPowerParam &p = npqPowerParam();
    return !p.Param(L("pTipoFiltro")).IsEmpty() || !p.Param(L("pTipoSelecao")).IsEmpty() ||
           p.Param(L("pSomenteSelecao")).GetAsString() == L("1");
}

void TnFprDPListaPlanoConta::SetAtual(int linha)
{
    if (linha >= 0 && linha < FLinhas.size())
        FAtual = linha;
}

void TnFprDPListaPlanoConta::Recolher(int linha)
{
    if (linha < 0 || linha >= FLinhas.size() || FLinhas[linha].controle != L("-"))
        return;
    FLinhas[linha].controle = L("+");
    const QString raiz = FLinhas[linha].classifConta;
    while (linha + 1 < FLinhas.size() && FLinhas[linha + 1].classifConta.startsWith(raiz) &&
           FLinhas[linha + 1].classifConta != raiz)
        FLinhas.removeAt(linha + 1);
    FAtual = linha;
    PreencherArvore();
}

void TnFprDPListaPlanoConta::Expandir(int linha)
{
    if (linha < 0 || linha >= FLinhas.size() || FLinhas[linha].controle != L("+"))
        return;
    FLinhas[linha].controle = L("-");
    const QString raiz = FLinhas[linha].classifConta;
    const TnLinha pai = FLinhas[linha];
    FLinhas.removeAt(linha);
    const qsizetype antes = FLinhas.size();
    for (const TnFonte &f : FFonte)
        if (f.classif.startsWith(raiz) && f.classif != raiz)
            Adicionar(f, false);
    // The subtree goes right below its root, in classification order.
    QList<TnLinha> novas = FLinhas.mid(antes);
    FLinhas.resize(antes);
    novas.prepend(pai);
    for (qsizetype i = 0; i < novas.size(); ++i)
        FLinhas.insert(linha + i, novas[i]);
    FAtual = linha;
    PreencherArvore();
}

void TnFprDPListaPlanoConta::AlternarFiltro()
{
    TnpqParamItem &texto = Param(L("pTextoFiltro"));
    if (!FFiltroClassifConta.isEmpty()) {
        texto.SetAsString(FFiltroClassifConta);
        FFiltroClassifConta.clear();
    } else {
        FFiltroClassifConta = texto.GetAsString();
        texto.Clear();
    }
    FTotalRegistros = 0;
    CarregarGrade();
}

bool TnFprDPListaPlanoConta::Procurar(const QString &texto, int inicio)
{
    FUltPesquisa = texto;
    const bool classif = SoClassificacao(texto);
    for (int i = qMax(0, inicio); i < FLinhas.size(); ++i) {
        const QString &d = FLinhas[i].descrConta;
        if (classif ? d.left(texto.size()).compare(texto, Qt::CaseInsensitive) == 0
                    : d.toLower().contains(texto.toLower())) {
            FAtual = i;
            return true;
        }
    }
    Ndialogs::nShowMessage(L("Texto não encontrado!!"));
    return false;
}

bool TnFprDPListaPlanoConta::Pesquisar(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    return Procurar(texto, FAtual);
}

bool TnFprDPListaPlanoConta::PesquisarProximo()
{
    if (FUltPesquisa.isEmpty())
        return false;
    return Procurar(FUltPesquisa, FAtual + 1);
}

void TnFprDPListaPlanoConta::Confirmar()
{
    if (FAtual < 0 || FAtual >= FLinhas.size())
        return;
    const TnLinha &l = FLinhas[FAtual];
    const QString tipo = Param(L("pTipoSelecao")).GetAsString();
    if (tipo == L("1") && l.tipoConta == 2)
        throw EnException(L("Selecione uma conta do tipo Sintética!"));
    if (tipo == L("2") && l.tipoConta == 1)
        throw EnException(L("Selecione uma conta do tipo Analítica!"));
    Param(L("pResult")).SetAsInteger(l.conta);
}

QStringList TnFprDPListaPlanoConta::Colunas() const
{
    QStringList c = {L("Controle"), L("DescrConta")};
    if (PegarProduto() == 2)
        c << L("CodigoEscrit") << L("Nome");
    return c;
}

QString TnFprDPListaPlanoConta::Rotulo(const QString &campo) const
{
    if (campo == L("Controle"))
        return L(" ");
    if (campo == L("DescrConta"))
        return L("Classificação / Descrição");
    if (campo == L("CodigoEscrit"))
        return L("Empresa");
    return L("Nome / Razão Social");
}

bool TnFprDPListaPlanoConta::Editavel(const QString &campo) const
{
    return campo == L("Controle");
}

QVariant TnFprDPListaPlanoConta::Valor(int linha, const QString &campo) const
{
    if (linha < 0 || linha >= FLinhas.size())
        return QVariant();
    const TnLinha &l = FLinhas[linha];
    if (campo == L("Controle"))
        return l.controle;
    if (campo == L("DescrConta"))
        return l.descrConta;
    if (campo == L("CodigoEscrit"))
        return l.codigoEscrit;
    return l.nome;
}

// Synthetic rows in red.
int TnFprDPListaPlanoConta::Cor(int linha) const
{
    return linha >= 0 && linha < FLinhas.size() && FLinhas[linha].tipoConta == 1 ? 0xC0C0FF : 0;
}

bool TnFprDPListaPlanoConta::Editar(int linha, const QString &campo, const QVariant &valor)
{
    FMensagem.clear();
    if (campo != L("Controle") || linha < 0 || linha >= FLinhas.size())
        return false;
    const QString t = valor.toString().trimmed();
    if (t == L("+"))
        Expandir(linha);
    else if (t == L("-"))
        Recolher(linha);
    else
        SetAtual(linha);
    return true;
}

QStringList TnFprDPListaPlanoConta::NomesBotoes() const
{
    QStringList b = {L("Filtro"), L("PesquisarNext")};
    if (!npqPowerParam().Param(L("pTipoFiltro")).IsEmpty())
        b << L("Confirmar");
    return b;
}

bool TnFprDPListaPlanoConta::Pressionar(const QString &botao)
{
    FMensagem.clear();
    try {
        if (botao == L("Filtro"))
            AlternarFiltro();
        else if (botao == L("PesquisarNext"))
            return PesquisarProximo();
        else if (botao == L("Confirmar"))
            Confirmar();
        else
            return false;
        return true;
    } catch (const EnException &e) {
        FMensagem = e.Message();
        return false;
    }
}

bool TnFprDPListaPlanoConta::FecharComo(int modalResult)
{
    FMensagem.clear();
    if (modalResult != 1)
        return true;
    try {
        Confirmar();
        return true;
    } catch (const EnException &e) {
        FMensagem = e.Message();
        return false;
    }
}

bool TnFprDPListaPlanoConta::PerguntarPesquisa()
{
    QString texto = FUltPesquisa;
    if (!Ndialogs::nInputQuery(L("Pesquisar..."), L("Informe um texto para pesquisa:"), texto) ||
        texto.trimmed().isEmpty())
        return false;
    const bool achou = Pesquisar(texto.trimmed());
    NotificarGrades();
    return achou;
}

void TnFprDPListaPlanoConta::ImprimirRelatorio()
{
    // Every analytic account under the heading of its first-level group, no balances.
    QList<TnLinhaRelatorio> linhas;
    QString grupo;
    for (const TnFonte &f : std::as_const(FFonte)) {
        const QString topo = f.classif.section(u'.', 0, 0);
        if (f.tipo == 1) {
            if (f.classif == topo && topo != grupo) {
                grupo = topo;
                linhas << TnLinhaRelatorio{{f.classif + L(" - ") + f.descr}, true};
            }
            continue;
        }
        linhas << TnLinhaRelatorio{{f.classif, f.descr, QString::number(f.conta),
                                    nValor::IsNull(f.escrit) ? QString() : nValor::AsString(f.escrit)}};
    }
    const TnDocumentoRelatorio doc =
        nRelatorioTabela(L("Plano de Contas"), {L("Escritório: %1").arg(Param(L("pCodigoEscrit")).GetAsString())},
                         {{L("Classificação"), false, 20},
                          {L("Descrição"), false, 55},
                          {L("Conta"), true, 10},
                          {L("Empresa"), true, 15}},
                         linhas);
    nMostrarRelatorio(doc,
                      {{L("ReportFor"), L("1")},
                       {L("pQuebrarPorGrupo"), L("1")},
                       {L("pImpSinteticas"), L("0")},
                       {L("pPularLinhaCadaSintetica"), L("1")},
                       {L("pCodigoConta"), QString()}},
                      L("nFprRRPlanoEspecSSaldo"));
}

void TnFprDPListaPlanoConta::AbrirConta()
{
    if (Param(L("pSomenteSelecao")).GetAsString() == L("1")) {
        Confirmar();
        return;
    }
    if (FAtual < 0 || FAtual >= FLinhas.size() || FLinhas[FAtual].conta <= 0)
        return;
    const int conta = FLinhas[FAtual].conta;
    std::unique_ptr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(L("TnFprDMFprConta"));
    dm->nClientDataSetOpen();
    dm->nClientDataSet()->Locate(L("CODIGOCONTA"), QVariant(conta));
    dm->ConstruirForm();
    nExibirModal(*dm);
    dm.reset();
    const int atual = FAtual;
    Executar();
    SetAtual(atual);
}

KALVO_REGISTER_CLASS(TnFprDPListaPlanoConta);
