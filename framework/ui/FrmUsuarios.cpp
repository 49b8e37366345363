// The users and groups administration form.
#include "framework/ui/FrmUsuarios.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/ui/ProjectRunner.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

QLineEdit *campoSenha(QWidget *parent)
{
    auto *ed = new QLineEdit(parent);
    ed->setEchoMode(QLineEdit::Password);
    ed->setContextMenuPolicy(Qt::NoContextMenu);
    ed->setAttribute(Qt::WA_InputMethodEnabled, false);
    return ed;
}

// Name, login and administrator for a new user (`comDados`), and the password twice.
// The password leaves through Senha(), which empties both fields.
class DlgSenha : public QDialog
{
  public:
    DlgSenha(QWidget *parent, bool comDados, const QString &titulo) : QDialog(parent)
    {
        setWindowTitle(titulo);
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        if (comDados) {
            nome = new QLineEdit(this);
            login = new QLineEdit(this);
            login->setMaxLength(40);
            administrador = new QCheckBox(QStringLiteral("Administrador"), this);
            form->addRow(QStringLiteral("&Nome:"), nome);
            form->addRow(QStringLiteral("&Usuário:"), login);
        }
        senha = campoSenha(this);
        confirmacao = campoSenha(this);
        senha->setPlaceholderText(QStringLiteral("ao menos %1 caracteres").arg(TnUsuarios::TamanhoMinimoSenha));
        form->addRow(QStringLiteral("&Senha:"), senha);
        form->addRow(QStringLiteral("&Confirmação:"), confirmacao);
        if (administrador)
            form->addRow(QString(), administrador);
        layout->addLayout(form);
        auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
        // Two passwords that differ keep the dialog open, with what else was typed, to type them again.
        connect(box, &QDialogButtonBox::accepted, this, [this] {
            if (senha->text() != confirmacao->text()) {
                senha->clear();
                confirmacao->clear();
                Ndialogs::nShowMessage(QStringLiteral("A senha e a confirmação não são iguais."));
                senha->setFocus();
                return;
            }
            accept();
        });
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(box);
    }
    // Empty when the two differ (the caller says so).
    QString Senha(bool *iguais)
    {
        QString s = senha->text();
        QString c = confirmacao->text();
        senha->clear();
        confirmacao->clear();
        *iguais = s == c;
        nSenha::Apagar(c);
        if (!*iguais)
            nSenha::Apagar(s);
        return s;
    }
    QLineEdit *nome = nullptr;
    QLineEdit *login = nullptr;
    QCheckBox *administrador = nullptr;
    QLineEdit *senha;
    QLineEdit *confirmacao;
};

const QString SenhasDiferentes = QStringLiteral("A senha e a confirmação não são iguais.");

enum Coluna { ColCodigo, ColNome, ColLogin, ColAtivo, ColAdministrador };

} // namespace

TnFrmUsuarios::TnFrmUsuarios(QWidget *parent) : QDialog(parent)
{
    nDMDireitoUsuario().VerificarAdministradorConectado(
        QStringLiteral("Somente um administrador pode administrar usuários e direitos."));
    setObjectName(QStringLiteral("TnFrmUsuarios"));
    const QString projeto = nTituloProjeto();
    setWindowTitle(projeto.isEmpty() ? QStringLiteral("Usuários e grupos")
                                     : projeto + QStringLiteral(" - Usuários e grupos"));
    resize(720, 420);

    FTabela = new QTableWidget(0, 5, this);
    FTabela->setObjectName(QStringLiteral("tbUsuarios"));
    FTabela->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Usuário"),
                                        QStringLiteral("Ativo"), QStringLiteral("Administrador")});
    FTabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTabela->setSelectionMode(QAbstractItemView::SingleSelection);
    FTabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTabela->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    FTabela->verticalHeader()->hide();

    FGrupos = new QListWidget(this);
    FGrupos->setObjectName(QStringLiteral("lvGrupos"));

    const auto botao = [this](const QString &texto, const QString &nome, void (TnFrmUsuarios::*f)()) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, f);
        return b;
    };
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(botao(QStringLiteral("&Novo usuário"), QStringLiteral("btnNovo"), &TnFrmUsuarios::NovoUsuario));
    botoes->addWidget(
        botao(QStringLiteral("&Redefinir senha"), QStringLiteral("btnSenha"), &TnFrmUsuarios::RedefinirSenha));
    botoes->addWidget(
        botao(QStringLiteral("&Ativar/desativar"), QStringLiteral("btnAtivo"), &TnFrmUsuarios::AlternarAtivo));
    botoes->addWidget(botao(QStringLiteral("Ad&ministrador"), QStringLiteral("btnAdministrador"),
                            &TnFrmUsuarios::AlternarAdministrador));
    botoes->addStretch();
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(fechar);

    auto *lado = new QVBoxLayout;
    lado->addWidget(new QLabel(QStringLiteral("Grupos do usuário:"), this));
    lado->addWidget(FGrupos, 1);
    lado->addWidget(botao(QStringLiteral("Novo &grupo"), QStringLiteral("btnNovoGrupo"), &TnFrmUsuarios::NovoGrupo));

    auto *corpo = new QHBoxLayout;
    corpo->addWidget(FTabela, 3);
    corpo->addLayout(lado, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corpo, 1);
    layout->addLayout(botoes);

    connect(FTabela, &QTableWidget::itemSelectionChanged, this, [this] { CarregarGrupos(); });
    connect(FGrupos, &QListWidget::itemChanged, this, [this] { GrupoAlterado(); });
    Recarregar();
}

bool TnFrmUsuarios::Tentar(const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (const EnException &e) {
        Ndialogs::nShowMessage(e.Message());
        return false;
    }
}

void TnFrmUsuarios::Recarregar()
{
    const int antes = UsuarioSelecionado();
    const QList<TnUsuario> usuarios = nUsuarios().Listar();
    {
        const QSignalBlocker bloqueio(FTabela);
        FTabela->setRowCount(int(usuarios.size()));
        const auto simNao = [](bool b) { return b ? QStringLiteral("Sim") : QStringLiteral("Não"); };
        for (int i = 0; i < usuarios.size(); ++i) {
            const TnUsuario &u = usuarios[i];
            auto *codigo = new QTableWidgetItem(QString::number(u.codigo));
            codigo->setData(Qt::UserRole, u.codigo);
            FTabela->setItem(i, ColCodigo, codigo);
            FTabela->setItem(i, ColNome, new QTableWidgetItem(u.nome));
            FTabela->setItem(i, ColLogin, new QTableWidgetItem(u.login));
            FTabela->setItem(i, ColAtivo, new QTableWidgetItem(simNao(u.ativo)));
            FTabela->setItem(i, ColAdministrador, new QTableWidgetItem(simNao(u.administrador)));
        }
    }
    if (!SelecionarUsuario(antes) && FTabela->rowCount() > 0)
        FTabela->selectRow(0);
    CarregarGrupos();
}

int TnFrmUsuarios::UsuarioSelecionado() const
{
    const int row = FTabela->currentRow();
    const QTableWidgetItem *item = row >= 0 ? FTabela->item(row, ColCodigo) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

bool TnFrmUsuarios::SelecionarUsuario(int codigo)
{
    for (int i = 0; codigo > 0 && i < FTabela->rowCount(); ++i)
        if (FTabela->item(i, ColCodigo)->data(Qt::UserRole).toInt() == codigo) {
            FTabela->selectRow(i);
            return true;
        }
    return false;
}

void TnFrmUsuarios::CarregarGrupos()
{
    const int usuario = UsuarioSelecionado();
    const QList<int> membro = usuario ? nUsuarios().GruposDoUsuario(usuario) : QList<int>();
    FCarregando = true;
    FGrupos->clear();
    for (const TnGrupoUsuario &g : nUsuarios().ListarGrupos()) {
        auto *item = new QListWidgetItem(g.nome, FGrupos);
        item->setData(Qt::UserRole, g.codigo);
        item->setFlags(usuario ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemFlags());
        item->setCheckState(membro.contains(g.codigo) ? Qt::Checked : Qt::Unchecked);
    }
    FCarregando = false;
}

void TnFrmUsuarios::GrupoAlterado()
{
    if (FCarregando)
        return;
    const int usuario = UsuarioSelecionado();
    if (!usuario)
        return;
    const QList<int> membro = nUsuarios().GruposDoUsuario(usuario);
    Tentar([&] {
        for (int i = 0; i < FGrupos->count(); ++i) {
            const QListWidgetItem *item = FGrupos->item(i);
            const int grupo = item->data(Qt::UserRole).toInt();
            const bool marcado = item->checkState() == Qt::Checked;
            if (marcado && !membro.contains(grupo))
                nUsuarios().IncluirNoGrupo(usuario, grupo);
            else if (!marcado && membro.contains(grupo))
                nUsuarios().RetirarDoGrupo(usuario, grupo);
        }
    });
    CarregarGrupos();
}

void TnFrmUsuarios::NovoUsuario()
{
    DlgSenha dlg(this, true, QStringLiteral("Novo usuário"));
    // A refusal (a login taken, a short password) opens the dialog again with the name and login typed.
    int codigo = 0;
    while (codigo == 0 && dlg.exec() == QDialog::Accepted) {
        bool iguais = false;
        QString senha = dlg.Senha(&iguais);
        if (!iguais) {
            Ndialogs::nShowMessage(SenhasDiferentes);
            continue;
        }
        Tentar([&] {
            codigo = nUsuarios().CriarUsuario(dlg.nome->text().trimmed(), dlg.login->text(), senha,
                                              dlg.administrador->isChecked());
        });
        nSenha::Apagar(senha);
    }
    if (codigo == 0)
        return;
    Recarregar();
    SelecionarUsuario(codigo);
}

void TnFrmUsuarios::RedefinirSenha()
{
    const int usuario = UsuarioSelecionado();
    if (!usuario)
        return;
    DlgSenha dlg(this, false, QStringLiteral("Redefinir senha"));
    if (dlg.exec() != QDialog::Accepted)
        return;
    bool iguais = false;
    QString senha = dlg.Senha(&iguais);
    if (!iguais) {
        Ndialogs::nShowMessage(SenhasDiferentes);
        return;
    }
    if (Tentar([&] { nUsuarios().AlterarSenha(usuario, senha); }))
        Ndialogs::nShowMessage(QStringLiteral("Senha alterada."));
    nSenha::Apagar(senha);
}

void TnFrmUsuarios::AlternarAtivo()
{
    const int usuario = UsuarioSelecionado();
    if (const std::optional<TnUsuario> u = usuario ? nUsuarios().PegarUsuario(usuario) : std::nullopt) {
        Tentar([&] { nUsuarios().SetAtivo(usuario, !u->ativo); });
        Recarregar();
    }
}

void TnFrmUsuarios::AlternarAdministrador()
{
    const int usuario = UsuarioSelecionado();
    if (const std::optional<TnUsuario> u = usuario ? nUsuarios().PegarUsuario(usuario) : std::nullopt) {
        Tentar([&] { nUsuarios().SetAdministrador(usuario, !u->administrador); });
        Recarregar();
    }
}

void TnFrmUsuarios::NovoGrupo()
{
    bool ok = false;
    const QString nome = QInputDialog::getText(this, QStringLiteral("Novo grupo"), QStringLiteral("Nome do grupo:"),
                                               QLineEdit::Normal, QString(), &ok)
                             .trimmed();
    if (!ok || nome.isEmpty())
        return;
    Tentar([&] { nUsuarios().CriarGrupo(nome); });
    CarregarGrupos();
}
